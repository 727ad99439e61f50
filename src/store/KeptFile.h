#pragma once
// Keeping a file that must not be overwritten (a damaged workfile, a damaged journal, a
// save cut short that holds cards): it is renamed, byte for byte, to a free name beside
// it, so that nothing the program writes next can replace it.

#include <filesystem>
#include <string_view>

namespace kb::store {

// A free name beside `path`: path + suffix (".damaged"), else path + suffix + "2" ..
// "99"; empty when all are taken or the folder cannot be examined.
[[nodiscard]] std::filesystem::path FreeKeepingName(const std::filesystem::path& path,
                                                    std::string_view suffix);

// Renames `path` to FreeKeepingName(path, suffix). Returns the new path, or an empty one
// when no name was free or the rename failed (the file is then where it was).
[[nodiscard]] std::filesystem::path KeepFileAside(const std::filesystem::path& path,
                                                  std::string_view suffix);

}  // namespace kb::store
