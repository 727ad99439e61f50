#pragma once
// Conversion between the single-byte Windows-1250 text of our files and the UTF-8
// text the program holds in memory.
//
// Every one of the 256 bytes has a code point: the 251 defined by Windows-1250 and,
// for the five bytes it leaves undefined (81, 83, 88, 90, 98 hexadecimal), the C1
// control of the same number (U+0081 and so on). So bytes -> UTF-8 -> bytes gives
// back the same bytes, whatever a file holds.

#include <string>
#include <string_view>

namespace kb::store {

// Each byte becomes the UTF-8 form of its code point. Never fails.
[[nodiscard]] std::string Cp1250ToUtf8(std::string_view bytes);

// Each UTF-8 character becomes its Windows-1250 byte. A character that Windows-1250
// has no byte for, and each byte of a malformed UTF-8 sequence, becomes '?'.
[[nodiscard]] std::string Utf8ToCp1250(std::string_view utf8);

// Whether the bytes are well-formed UTF-8 (no overlong form, surrogate or value above
// U+10FFFF).
[[nodiscard]] bool IsUtf8(std::string_view bytes);

}  // namespace kb::store
