#pragma once
// The working directory: the folder that holds every file of the program.

#include <filesystem>
#include <system_error>

namespace kb::store {

// Makes `dir` when it is missing, with any missing parents, and makes it the
// process's working directory. The path is used as given, byte for byte on POSIX
// systems, whatever the locale. Returns the system's error when a folder cannot be
// made or entered.
[[nodiscard]] std::error_code EnterWorkDir(const std::filesystem::path& dir);

}  // namespace kb::store
