/*
 * Converts text between UTF-8 and UTF-16 one code point at a time, going through char32_t.
 * DecodeUtf8 and AppendUtf8 handle the UTF-8 side, and the two public functions split and join
 * surrogate pairs themselves. Bad input never stops a conversion; it becomes a replacement
 * character and decoding goes on.
 */
#include "line/Utf16.h"

namespace kb::line {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// The code point that starts at `at`, moving `at` past it.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
  // Through unsigned char, since a plain char may be negative from 0x80 up.
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) return lead;
  int more = 0;
  char32_t c = 0;
  char32_t least = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    more = 1, c = lead & 0x1FU, least = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    more = 2, c = lead & 0x0FU, least = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    more = 3, c = lead & 0x07U, least = 0x10000;
  } else {
    return kReplacement;  // a continuation byte, or no UTF-8 lead at all
  }
  for (int i = 0; i < more; ++i) {
    // The offending byte is not consumed, so it is decoded afresh: C3 41 gives U+FFFD and then
    // "A".
    if (at >= text.size() || (byte(at) & 0xC0U) != 0x80U) return kReplacement;
    c = (c << 6U) | (byte(at++) & 0x3FU);
  }
  // `least` catches overlong forms: C0 80 decodes to 0, below 0x80.
  if (c < least || c > 0x10FFFF || IsSurrogate(c)) return kReplacement;
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  const auto put = [&out](char32_t bits) { out += static_cast<char>(bits); };
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    put(0xC0U | (c >> 6U));
    put(0x80U | (c & 0x3FU));
  } else if (c < 0x10000) {
    put(0xE0U | (c >> 12U));
    put(0x80U | ((c >> 6U) & 0x3FU));
    put(0x80U | (c & 0x3FU));
  } else {
    put(0xF0U | (c >> 18U));
    put(0x80U | ((c >> 12U) & 0x3FU));
    put(0x80U | ((c >> 6U) & 0x3FU));
    put(0x80U | (c & 0x3FU));
  }
}

}  // namespace

std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  for (std::size_t at = 0; at < utf8.size();) {
    const char32_t c = DecodeUtf8(utf8, at);
    if (c < 0x10000) {
      out += static_cast<char16_t>(c);
    } else {
      // U+1F600 leaves 0xF600, which splits into D83D and DE00.
      out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10U));
      out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FFU));
    }
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (std::size_t at = 0; at < utf16.size(); ++at) {
    char32_t c = utf16[at];
    // Only a high surrogate with a low one right after it is joined, and ++at then consumes the
    // second unit.
    if (c >= 0xD800 && c <= 0xDBFF && at + 1 < utf16.size() && utf16[at + 1] >= 0xDC00 &&
        utf16[at + 1] <= 0xDFFF)
      c = 0x10000 + ((c - 0xD800) << 10U) + (utf16[++at] - 0xDC00);
    else if (IsSurrogate(c))
      c = kReplacement;
    AppendUtf8(out, c);
  }
  return out;
}

}  // namespace kb::line
