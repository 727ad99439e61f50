#include "store/DiskName.h"

#include "store/Cp1250.h"

namespace kb::store {

#if defined(_WIN32)

namespace {

// UTF-16 as UTF-8; a lone surrogate, which Windows allows in a name, becomes U+FFFD.
// The standard conversions throw on it.
std::string Utf16ToUtf8(std::wstring_view utf16) {
  std::string out;
  const auto put = [&out](char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  };
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const auto unit = static_cast<char32_t>(utf16[i]);
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
    if (high && i + 1 < utf16.size()) {
      const auto next = static_cast<char32_t>(utf16[i + 1]);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        put(0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    put(high || low ? char32_t{0xFFFD} : unit);
  }
  return out;
}

}  // namespace

std::filesystem::path DiskPath(const std::filesystem::path& dir, std::string_view cp1250Name) {
  const std::string utf8 = Cp1250ToUtf8(cp1250Name);
  return dir / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string DiskNameBytes(const std::filesystem::path& path) {
  return Utf8ToCp1250(Utf16ToUtf8(path.filename().native()));
}

std::string DiskNameText(const std::filesystem::path& path) {
  return Utf16ToUtf8(path.filename().native());
}

std::string PathText(const std::filesystem::path& path) { return Utf16ToUtf8(path.native()); }

#else

std::filesystem::path DiskPath(const std::filesystem::path& dir, std::string_view cp1250Name) {
  return dir / std::filesystem::path(std::string(cp1250Name));
}

std::string DiskNameBytes(const std::filesystem::path& path) { return path.filename().native(); }

std::string DiskNameText(const std::filesystem::path& path) { return PathText(path.filename()); }

std::string PathText(const std::filesystem::path& path) {
  const std::string& bytes = path.native();
  return IsUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
}

#endif

}  // namespace kb::store
