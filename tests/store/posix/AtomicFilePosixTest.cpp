// Failures of atomic writes as a POSIX system reports them: its error texts and
// directory permissions.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <utility>
#include <vector>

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

// A link is written through: the file it leads to gets the content, with the
// temporary file beside it, its permissions kept and every step told the link's path.
TEST(AtomicFile, ALinkStaysALinkAndTheFileItLeadsToIsReplaced) {
  TempDir dir;
  fs::create_directory(dir / "real");
  WriteRawFile(dir / "real" / "Keyburn.ini", "old");
  fs::permissions(dir / "real" / "Keyburn.ini",
                  fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  fs::create_symlink("real/Keyburn.ini", dir / "Keyburn.ini");  // relative, from its folder
  fs::create_symlink(dir / "Keyburn.ini", dir / "chain.ini");   // a link to the link
  fs::create_symlink("real/New.kbw", dir / "New.kbw");          // leads to no file yet

  for (const char* name : {"Keyburn.ini", "chain.ini", "New.kbw"}) {
    SCOPED_TRACE(name);
    std::vector<std::pair<WriteStep, fs::path>> steps;
    const WriteStepHook record = [&steps](WriteStep step, const fs::path& target) {
      steps.emplace_back(step, target);
      return 0;
    };
    const WriteResult written = WriteFileAtomically(dir / name, name, record);
    EXPECT_TRUE(written.Ok()) << written.error;
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / name)));
    EXPECT_EQ(ReadWholeFile(dir / name), name);
    const std::vector<std::pair<WriteStep, fs::path>> expected = {
        {WriteStep::CreateTemporary, dir / name},
        {WriteStep::WriteBytes, dir / name},
        {WriteStep::Flush, dir / name},
        {WriteStep::Rename, dir / name}};
    EXPECT_EQ(steps, expected);
  }
  EXPECT_EQ(ReadWholeFile(dir / "real" / "Keyburn.ini"), "chain.ini");
  EXPECT_EQ(ReadWholeFile(dir / "real" / "New.kbw"), "New.kbw");
  EXPECT_EQ(fs::status(dir / "real" / "Keyburn.ini").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fs::status(dir / "real" / "New.kbw").permissions(),
            fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(TemporaryFileOf(dir / "chain.ini"), dir / "real" / "Keyburn.ini.tmp");
  for (const char* leftover : {"Keyburn.ini.tmp", "chain.ini.tmp", "real/Keyburn.ini.tmp"})
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir / leftover))) << leftover;

  // A step that fails leaves the link, the file and no temporary file beside it.
  const WriteStepHook full = [](WriteStep step, const fs::path&) {
    return step == WriteStep::Rename ? ENOSPC : 0;
  };
  EXPECT_EQ(WriteFileAtomically(dir / "Keyburn.ini", "lost", full).error,
            "Cannot write \"Keyburn.ini\": No space left on device");
  EXPECT_EQ(ReadWholeFile(dir / "real" / "Keyburn.ini"), "chain.ini");
  EXPECT_FALSE(fs::exists(dir / "real" / "Keyburn.ini.tmp"));

  // Links that lead round in a loop lead to no file: nothing is replaced.
  fs::create_symlink("loop.b", dir / "loop.a");
  fs::create_symlink("loop.a", dir / "loop.b");
  EXPECT_EQ(WriteFileAtomically(dir / "loop.a", "x").error,
            "Cannot write \"loop.a\": Too many levels of symbolic links");
  EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "loop.a")));
}

}  // namespace
}  // namespace kb::store
