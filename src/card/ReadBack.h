#pragma once
// Read-back verification: after a card was programmed or modified, the words the
// programmer reads back from it are compared with the words that were sent. The
// seven words are those of the CURRENT DATA column, in its order.
//
// The configuration word is compared as the card reports it: its lowest digit is
// the chip's own (the operator never enters it, and a blank card may report any
// value there), so only its upper twelve bits count.

#include <array>
#include <cstdint>

#include "card/CardImage.h"

namespace kb::card {

// Configuration word, SER_0, SER_1, USR_0..USR_3.
inline constexpr std::size_t kReadBackWords = 7;
using ReadBackWords = std::array<std::uint16_t, kReadBackWords>;

inline constexpr std::uint16_t kConfigCompareMask = 0xFFF0;

// The seven words among the chip words that the card reads back.
[[nodiscard]] ReadBackWords ReadBackWordsOf(const ChipWords& words);

// For each word, whether the card reported something other than what was sent.
[[nodiscard]] std::array<bool, kReadBackWords> DifferingWords(const ReadBackWords& sent,
                                                              const ReadBackWords& read);

}  // namespace kb::card
