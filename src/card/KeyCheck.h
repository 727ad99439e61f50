#pragma once
// The check value of a key: a short fingerprint that identifies a key without
// showing it. It is the lowest 16 bits of the KeeLoq decryption of the block 0
// under the key, written as four upper-case hexadecimal digits. The journal holds
// it instead of the key, and the key fields show it in their hint, so a production
// sheet can be compared with the card without anyone seeing the key.

#include <array>
#include <cstdint>
#include <string>

namespace kb::card {

[[nodiscard]] std::uint16_t KeyCheckValue(std::uint64_t key);

// The key made of four 16-bit words, word 0 the least significant.
[[nodiscard]] std::uint64_t KeyFromWords(const std::array<std::uint16_t, 4>& words);

// KeyCheckValue as four upper-case hexadecimal digits.
[[nodiscard]] std::string KeyCheckText(std::uint64_t key);

}  // namespace kb::card
