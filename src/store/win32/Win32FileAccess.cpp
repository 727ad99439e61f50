#include "store/FileAccess.h"

namespace kb::store {

bool ReadableByOthers(const std::filesystem::path&) { return false; }

}  // namespace kb::store
