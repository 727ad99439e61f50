#include "store/DefaultKeysFile.h"

#include <string>

#include "store/AtomicFile.h"

namespace kb::store {
namespace {

card::DefaultKeysResult Failure(std::string error) { return {std::nullopt, std::move(error)}; }

}  // namespace

card::DefaultKeysResult LoadDefaultKeys(const std::filesystem::path& file) {
  // Messages name the file, not the folder: the panel shows them to the operator.
  const std::string name = file.filename().string();
  const ReadResult read = ReadFileUpTo(file, card::kMaxDefaultKeysBytes);
  switch (read.status) {
    case ReadStatus::Read: return card::ParseDefaultKeys(read.bytes, name);
    case ReadStatus::Missing: return Failure(name + ": file not found");
    case ReadStatus::Unreadable: break;
    case ReadStatus::TooLarge: return Failure(name + ": too large for a key file");
    case ReadStatus::NotAFile: return Failure(name + ": not a regular file");
  }
  return Failure(name + ": cannot be read");
}

}  // namespace kb::store
