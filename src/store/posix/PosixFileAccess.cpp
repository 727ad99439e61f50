#include <sys/stat.h>

#include "store/FileAccess.h"

namespace kb::store {

bool ReadableByOthers(const std::filesystem::path& file) {
  struct stat status {};
  if (::stat(file.c_str(), &status) != 0) return false;
  return (status.st_mode & (S_IRGRP | S_IROTH)) != 0;
}

}  // namespace kb::store
