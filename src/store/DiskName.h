#pragma once
// File names spelt in Windows-1250 bytes, the way earlier installations wrote them,
// and file names and paths as text.
//
// On POSIX systems a file name is a sequence of bytes: DiskPath uses the Windows-1250
// bytes as they are, which finds files written by earlier installations. On Windows a
// file name is Unicode, so the bytes are converted through the Windows-1250 table.
//
// A path is kept as the system gave it and used as it is; it is turned into text only
// to be shown, and these conversions never throw, whatever the path holds (bytes that
// are no UTF-8 on POSIX, a lone surrogate on Windows).

#include <filesystem>
#include <string>
#include <string_view>

namespace kb::store {

// dir / the file whose name is spelt by these Windows-1250 bytes.
[[nodiscard]] std::filesystem::path DiskPath(const std::filesystem::path& dir,
                                             std::string_view cp1250Name);

// The Windows-1250 bytes of the last component of `path` (the inverse of DiskPath).
[[nodiscard]] std::string DiskNameBytes(const std::filesystem::path& path);

// The last component of `path` as UTF-8 text: on POSIX systems the name's bytes when
// they are UTF-8, else (a file of an earlier installation) the name read as
// Windows-1250.
[[nodiscard]] std::string DiskNameText(const std::filesystem::path& path);

// The whole path as UTF-8 text, by the same rule as DiskNameText: a folder named in
// another locale's bytes (Latin-2, say) is shown, not refused.
[[nodiscard]] std::string PathText(const std::filesystem::path& path);

}  // namespace kb::store
