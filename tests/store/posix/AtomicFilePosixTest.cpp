// Failures of atomic writes as a POSIX system reports them: its error texts and
// directory permissions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "store/AtomicFile.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteRawFile;

TEST(AtomicFile, ReportsARealFailureOfTheSystem) {
  TempDir dir;
  WriteRawFile(dir / "plain", "x");  // a regular file cannot hold files
  const WriteResult result = WriteFileAtomically(dir / "plain" / "\xF5.kbw", "data");
  EXPECT_EQ(result.error, "Cannot write \"ő.kbw\": Not a directory");
}

TEST(AtomicFile, AReadOnlyDirectoryIsReportedAndKeepsItsFile) {
  TempDir dir;
  const auto file = dir / "Settings.txt";
  WriteRawFile(file, "old");
  fs::permissions(dir.Path(), fs::perms::owner_read | fs::perms::owner_exec);

  // Root ignores directory permissions; there the refusal the system would give an
  // ordinary user is injected instead.
  const bool permissionsHold = ::access(dir.Path().c_str(), W_OK) != 0;
  const WriteStepHook refused = [permissionsHold](WriteStep step, const fs::path&) {
    return !permissionsHold && step == WriteStep::CreateTemporary ? EACCES : 0;
  };
  const WriteResult result = WriteFileAtomically(file, "new", refused);
  EXPECT_EQ(result.error, "Cannot write \"Settings.txt\": Permission denied");
  EXPECT_EQ(ReadWholeFile(file), "old");
}

}  // namespace
}  // namespace kb::store
