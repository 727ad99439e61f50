#include "support/TempDir.h"

#include <stdexcept>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <stdlib.h>
#endif

namespace kb::testing {

TempDir::TempDir() {
#ifdef _WIN32
  static int counter = 0;
  path_ = std::filesystem::temp_directory_path() /
          ("keyburn-" + std::to_string(_getpid()) + "-" + std::to_string(++counter));
  std::filesystem::create_directories(path_);
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "keyburn-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace kb::testing
