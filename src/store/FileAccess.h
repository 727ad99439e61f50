#pragma once
// Who may read a file, where the system says so in the file's mode.

#include <filesystem>

namespace kb::store {

// Whether users other than the owner may read the file: its group or others read bit on
// POSIX systems. False for a file that does not exist, and on Windows, whose access
// lists have no such bits (a shared folder's rules decide there).
[[nodiscard]] bool ReadableByOthers(const std::filesystem::path& file);

}  // namespace kb::store
