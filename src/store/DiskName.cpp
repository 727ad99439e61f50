#include "store/DiskName.h"

#include <cstdint>

#include "store/Cp1250.h"

namespace kb::store {

#if defined(_WIN32)

std::filesystem::path DiskPath(const std::filesystem::path& dir, std::string_view cp1250Name) {
  const std::string utf8 = Cp1250ToUtf8(cp1250Name);
  return dir / std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string DiskNameBytes(const std::filesystem::path& path) {
  const std::u8string utf8 = path.filename().u8string();
  return Utf8ToCp1250(std::string(utf8.begin(), utf8.end()));
}

#else

std::filesystem::path DiskPath(const std::filesystem::path& dir, std::string_view cp1250Name) {
  return dir / std::filesystem::path(std::string(cp1250Name));
}

std::string DiskNameBytes(const std::filesystem::path& path) { return path.filename().string(); }

#endif

#if defined(_WIN32)

std::string DiskNameText(const std::filesystem::path& path) {
  const std::u8string utf8 = path.filename().u8string();
  return {utf8.begin(), utf8.end()};
}

#else

std::string DiskNameText(const std::filesystem::path& path) {
  const std::string bytes = path.filename().string();
  return IsUtf8(bytes) ? bytes : Cp1250ToUtf8(bytes);
}

#endif

bool IsUtf8(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead < 0x80) {
      ++i;
      continue;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
      code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      code = lead & 0x07u;
    } else {
      return false;
    }
    if (i + length > bytes.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      code = code << 6 | (next & 0x3Fu);
    }
    // Overlong forms, surrogates and code points above U+10FFFF are not UTF-8.
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return false;
    i += length;
  }
  return true;
}

}  // namespace kb::store
