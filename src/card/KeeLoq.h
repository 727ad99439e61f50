#pragma once
// KeeLoq block cipher, decrypting direction: the primitive under every key
// derivation. 32-bit blocks, 64-bit keys (bit j of the key is key bit j, so bits
// 0-15 are key word 0), 528 rounds of a non-linear feedback shift register.
//
// Per round r = 0..527 on the block x:
//   index   = x0 | x8 << 1 | x19 << 2 | x25 << 3 | x30 << 4
//   new bit = x31 ^ x15 ^ key bit ((15 - r) mod 64) ^ bit index of kKeeLoqNlf
//   x       = x << 1 | new bit
// The result is x after the last round. Never fails; pure and thread-safe.

#include <cstdint>

namespace kb::card {

// The KeeLoq non-linear function of five inputs as a 32-entry truth table.
inline constexpr std::uint32_t kKeeLoqNlf = 0x3A5C742E;
inline constexpr int kKeeLoqRounds = 528;

[[nodiscard]] std::uint32_t KeeLoqDecrypt(std::uint32_t block, std::uint64_t key);

}  // namespace kb::card
