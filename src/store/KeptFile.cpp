#include "store/KeptFile.h"

#include <string>
#include <system_error>

#include "store/FileCalls.h"

namespace kb::store {

namespace fs = std::filesystem;

fs::path FreeKeepingName(const fs::path& path, std::string_view suffix) {
  for (int n = 1; n <= 99; ++n) {
    fs::path candidate = path;
    candidate += std::string(suffix) + (n == 1 ? std::string() : std::to_string(n));
    std::error_code error;
    const fs::file_status status = fs::symlink_status(candidate, error);
    if (status.type() == fs::file_type::not_found) return candidate;
    if (error) return {};
  }
  return {};
}

fs::path KeepFileAside(const fs::path& path, std::string_view suffix) {
  fs::path keptAs = FreeKeepingName(path, suffix);
  if (keptAs.empty()) return {};
  std::error_code error;
  fs::rename(path, keptAs, error);
  if (error) return {};
  file_calls::SyncDirectory(path.parent_path());
  return keptAs;
}

}  // namespace kb::store
