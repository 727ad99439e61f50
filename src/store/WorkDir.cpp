#include "store/WorkDir.h"

#include <cerrno>
#include <vector>

#include "store/FileCalls.h"

namespace kb::store {

namespace fs = std::filesystem;

std::error_code EnterWorkDir(const fs::path& dir) {
  // The folders that are missing, innermost first, then made outermost first.
  std::vector<fs::path> missing;
  std::error_code error;
  for (fs::path folder = dir; !folder.empty(); folder = folder.parent_path()) {
    if (fs::exists(folder, error) || error) break;
    missing.push_back(folder);
    if (folder == folder.parent_path()) break;
  }
  if (error) return error;
  for (auto folder = missing.rbegin(); folder != missing.rend(); ++folder) {
    // A folder given with a trailing separator appears twice, "a/b/" after "a/b".
    if (file_calls::MakeFolder(*folder) != 0 && errno != EEXIST) return file_calls::LastError();
  }
  fs::current_path(dir, error);
  return error;
}

}  // namespace kb::store
