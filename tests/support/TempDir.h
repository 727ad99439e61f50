#pragma once
// A fresh empty directory under the system's temporary folder, removed with
// everything in it when the object goes.

#include <filesystem>

namespace kb::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  [[nodiscard]] const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace kb::testing
