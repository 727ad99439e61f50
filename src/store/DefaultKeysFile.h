#pragma once
// Reading the default key file (card/DefaultKeys: its form and what it holds) from the
// disk.

#include <filesystem>

#include "card/DefaultKeys.h"

namespace kb::store {

// Reads and parses `file` (normally card::kDefaultKeysFile in the working directory). A
// missing file gives "<file>: file not found", one that cannot be read
// "<file>: cannot be read", one that is no regular file (a folder, a FIFO)
// "<file>: not a regular file", one larger than card::kMaxDefaultKeysBytes
// "<file>: too large for a key file". Messages name the file without its folder.
[[nodiscard]] card::DefaultKeysResult LoadDefaultKeys(const std::filesystem::path& file);

}  // namespace kb::store
