#pragma once
// UTF-8 (the program's text) to and from UTF-16 (the ODBC wide API's text, SQLWCHAR on
// Windows and on unixODBC alike). The wide API is the one path on which text reaches the
// driver unchanged whatever the process's locale or ANSI code page: the narrow API reads
// its bytes in the ANSI code page on Windows and in the driver's idea of the locale on
// unixODBC, so "Győr-Ütem" would arrive as other letters.
//
// Malformed input (a stray continuation byte, an overlong form, a lone surrogate) becomes
// U+FFFD, so that no byte sequence can make the other side misread what follows.

#include <string>
#include <string_view>

namespace kb::line {

[[nodiscard]] std::u16string Utf8ToUtf16(std::string_view utf8);
[[nodiscard]] std::string Utf16ToUtf8(std::u16string_view utf16);

}  // namespace kb::line
