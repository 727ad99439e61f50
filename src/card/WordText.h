#pragma once
// The word text: a 16-bit word shown as four hexadecimal characters, most
// significant digit first. Conversions never fail: any character that is not
// '0'-'9' or 'A'-'F' (lower case, blank, the 'X' marker) reads as digit 0.

#include <cstdint>
#include <string>
#include <string_view>

namespace kb::card {

// '0'-'9' -> 0-9, 'A'-'F' -> 10-15, anything else -> 0.
[[nodiscard]] constexpr int HexDigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 0;
}

// 0-9 -> '0'-'9', 10-15 -> 'A'-'F', anything larger (or negative) -> '0'.
[[nodiscard]] constexpr char HexDigitChar(int value) {
  if (value >= 0 && value <= 9) return static_cast<char>('0' + value);
  if (value >= 10 && value <= 15) return static_cast<char>('A' + value - 10);
  return '0';
}

// 4096a + 256b + 16c + d of the first four characters. A shorter text reads its
// missing characters as 0 (the program never writes one; this keeps reads safe).
[[nodiscard]] std::uint16_t ParseWordText(std::string_view text);

// Four upper-case hexadecimal characters.
[[nodiscard]] std::string FormatWordText(std::uint16_t word);

// Keeps bits 15-4 and sets bits 3-0 so that the four hexadecimal digits add up to
// 15 modulo 16: the SER_0 check digit.
[[nodiscard]] std::uint16_t ApplySer0Check(std::uint16_t word);

// The first three characters of a word text followed by the 'X' marker.
[[nodiscard]] std::string WithXMarker(std::string_view text);

}  // namespace kb::card
