#pragma once
// A plain, bit-by-bit KeeLoq decryption that follows the round description word
// for word (index bits picked one at a time, key bit by modulo). It is slow on
// purpose and exists only to check and time the fast KeeLoqDecrypt; the product
// never calls it.

#include <cstdint>

#include "card/KeeLoq.h"

namespace kb::card {

[[nodiscard]] inline std::uint32_t KeeLoqBit(std::uint64_t value, int bit) {
  return static_cast<std::uint32_t>((value >> bit) & 1U);
}

[[nodiscard]] inline std::uint32_t KeeLoqDecryptReference(std::uint32_t block, std::uint64_t key) {
  std::uint32_t x = block;
  for (int r = 0; r < kKeeLoqRounds; ++r) {
    const std::uint32_t index = KeeLoqBit(x, 0) | KeeLoqBit(x, 8) << 1 | KeeLoqBit(x, 19) << 2 |
                                KeeLoqBit(x, 25) << 3 | KeeLoqBit(x, 30) << 4;
    const int keyBit = ((15 - r) % 64 + 64) % 64;
    const std::uint32_t newBit = KeeLoqBit(x, 31) ^ KeeLoqBit(x, 15) ^ KeeLoqBit(key, keyBit) ^
                                 KeeLoqBit(kKeeLoqNlf, static_cast<int>(index));
    x = (x << 1) | newBit;
  }
  return x;
}

}  // namespace kb::card
