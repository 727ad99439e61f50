#pragma once
// File names as our files spell them: Windows-1250 bytes, the way earlier
// installations wrote them.
//
// On POSIX systems a file name is a sequence of bytes, so the Windows-1250 bytes are
// used as they are and a file copied from a Windows machine keeps its name. On Windows
// a file name is Unicode, so the bytes are converted through the Windows-1250 table.

#include <filesystem>
#include <string>
#include <string_view>

namespace kb::store {

// dir / the file whose name is spelt by these Windows-1250 bytes.
[[nodiscard]] std::filesystem::path DiskPath(const std::filesystem::path& dir,
                                             std::string_view cp1250Name);

// The Windows-1250 bytes of the last component of `path` (the inverse of DiskPath).
[[nodiscard]] std::string DiskNameBytes(const std::filesystem::path& path);

// The last component of `path` as UTF-8 text, for messages.
[[nodiscard]] std::string DiskNameText(const std::filesystem::path& path);

}  // namespace kb::store
