#include "store/DiskName.h"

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

}  // namespace kb::store
