#pragma once
// One card as the program keeps it: the chip's twenty 16-bit words in the order the
// programmer's program command takes them, then the date and time stamp of
// programming. Key words hold 16 bits each, word 0 the least significant.

#include <array>
#include <cstdint>

namespace kb::card {

using CardImage = std::array<std::uint16_t, 22>;

// Word positions in a CardImage.
namespace word {
inline constexpr int Key1 = 0;  // Key1 words 0..3 at 0..3
inline constexpr int Discrimination = 4;
inline constexpr int Config = 5;
inline constexpr int Ser0 = 6;
inline constexpr int Ser1 = 7;
inline constexpr int Key2 = 8;    // Key2 words 0..3 at 8..11
inline constexpr int User0 = 12;  // USR_0..USR_3 at 12..15
inline constexpr int Hop = 16;
inline constexpr int Reserved = 17;
inline constexpr int Transport0 = 18;
inline constexpr int Transport1 = 19;
inline constexpr int Date = 20;
inline constexpr int Time = 21;
}  // namespace word

// The number of chip words (those the program frame carries).
inline constexpr int kChipWords = 20;
using ChipWords = std::array<std::uint16_t, kChipWords>;

// The chip words a card holds once programmed with `sent`: the programmer gives a newly
// programmed chip Key2's words 2 and 3 as its transport code, whatever the frame carried
// in words 18 and 19.
[[nodiscard]] constexpr ChipWords ProgrammedChipWords(ChipWords sent) {
  sent[word::Transport0] = sent[word::Key2 + 2];
  sent[word::Transport1] = sent[word::Key2 + 3];
  return sent;
}

}  // namespace kb::card
