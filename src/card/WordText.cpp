#include "card/WordText.h"

namespace kb::card {

std::uint16_t ParseWordText(std::string_view text) {
  unsigned word = 0;
  for (std::size_t i = 0; i < 4; ++i) {
    const int digit = i < text.size() ? HexDigitValue(text[i]) : 0;
    word = word * 16 + static_cast<unsigned>(digit);
  }
  return static_cast<std::uint16_t>(word);
}

std::string FormatWordText(std::uint16_t word) {
  std::string text(4, '0');
  for (int i = 3; i >= 0; --i) {
    text[static_cast<std::size_t>(i)] = HexDigitChar(word & 0xF);
    word = static_cast<std::uint16_t>(word >> 4);
  }
  return text;
}

std::uint16_t ApplySer0Check(std::uint16_t word) {
  const int sum = ((word >> 12) & 0xF) + ((word >> 8) & 0xF) + ((word >> 4) & 0xF);
  const int check = ((15 - sum) % 16 + 16) % 16;
  return static_cast<std::uint16_t>((word & 0xFFF0) | check);
}

std::string WithXMarker(std::string_view text) {
  std::string marked(text.substr(0, 3));
  marked.resize(3, ' ');
  marked += 'X';
  return marked;
}

}  // namespace kb::card
