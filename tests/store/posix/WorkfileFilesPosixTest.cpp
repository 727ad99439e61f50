// File system behaviour of the workfile's files that holds on POSIX systems only:
// case-sensitive names and the system's own error texts.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileLock.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

using testing::TableOf;
using testing::TempDir;
using testing::WriteRawFile;

Workfile OpenAs(Workfile workfile, const std::string& name) {
  workfile.OpenName = name;
  return workfile;
}

TEST(WorkfileFiles, AWriteIntoAPathThatIsNoDirectoryReportsBothFiles) {
  TempDir dir;
  // A directory that cannot hold files: its path is a regular file.
  WriteRawFile(dir / "plain", "");
  EXPECT_EQ(WriteWorkfileFiles(dir / "plain", OpenAs(TableOf(3), "w")).error,
            "Cannot write \"w.kbw\": Not a directory; Cannot write \"w.bak\": Not a directory");
}

TEST(WorkfileFiles, LetterCaseCountsOnACaseSensitiveFileSystem) {
  TempDir dir;
  const auto takeStamp = [] { return StampWords{10350, 18607}; };
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(3), "Cards")).Ok());
  Workfile workfile;
  WorkfileLock lock;
  workfile.SelectedName = "cards";  // another workfile than "Cards"
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, lock, takeStamp), OpenOutcome::Created);
  EXPECT_EQ(workfile.CardCount, 0);
}

mode_t PermissionsOf(const std::filesystem::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 0777;
}

TEST(WorkfileFiles, WorkfilesAreCreatedOwnerOnlyAndAReplacedFileKeepsItsPermissions) {
  TempDir dir;
  const mode_t umaskBefore = ::umask(0);  // the widest umask: only our own mode counts
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(1), "w")).Ok());
  EXPECT_EQ(PermissionsOf(dir / "w.kbw"), 0600u);
  EXPECT_EQ(PermissionsOf(dir / "w.bak"), 0600u);

  ASSERT_EQ(::chmod((dir / "w.kbw").c_str(), 0640), 0);
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(2), "w")).Ok());
  EXPECT_EQ(PermissionsOf(dir / "w.kbw"), 0640u);
  EXPECT_EQ(PermissionsOf(dir / "w.bak"), 0600u);
  ::umask(umaskBefore);
}

TEST(WorkfileFiles, AMainFileThatCannotBeReadIsDamagedNotMissing) {
  TempDir dir;
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), OpenAs(TableOf(2), "w")).Ok());
  std::filesystem::remove(dir / "w.bak");
  // Unreadable by its permissions, or (for root, who reads everything) by its kind.
  const bool root = ::geteuid() == 0;
  if (root) {
    std::filesystem::rename(dir / "w.kbw", dir / "kept");
    std::filesystem::create_directory(dir / "w.kbw");
  } else {
    ASSERT_EQ(::chmod((dir / "w.kbw").c_str(), 0), 0);
  }
  Workfile workfile;
  WorkfileLock lock;
  workfile.SelectedName = "w";
  const OpenReport report =
      OpenWorkfileFiles(dir.Path(), workfile, lock, [] { return StampWords{}; });
  EXPECT_EQ(report.outcome, OpenOutcome::Damaged);
  EXPECT_EQ(report.load.main.damage, root ? WorkfileDamage::NotAFile : WorkfileDamage::Unreadable);
  EXPECT_EQ(workfile.Blocked, RecordBlock::Damaged);
  EXPECT_FALSE(std::filesystem::exists(dir / "w.bak"));
}

// Workfiles kept elsewhere and linked into the working directory stay links; a save cut
// short leaves its temporary file beside the file linked to, and the open finds it there.
TEST(WorkfileFiles, LinkedWorkfilesStayLinksAndTheirCutSavesAreFound) {
  TempDir dir;
  std::filesystem::create_directory(dir / "store");
  std::filesystem::create_symlink("store/Batch.kbw", dir / "w.kbw");
  std::filesystem::create_symlink("store/Batch.bak", dir / "w.bak");
  const Workfile saved = OpenAs(TableOf(2), "w");
  ASSERT_TRUE(WriteWorkfileFiles(dir.Path(), saved).Ok());
  for (const char* link : {"w.kbw", "w.bak"})
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(dir / link))) << link;
  EXPECT_EQ(ReadWholeFile(dir / "store" / "Batch.kbw"), SerializeWorkfile(saved));
  EXPECT_EQ(ReadWholeFile(dir / "store" / "Batch.bak"), SerializeWorkfile(saved));

  WriteRawFile(dir / "store" / "Batch.kbw.tmp", SerializeWorkfile(TableOf(3)));
  Workfile workfile;
  WorkfileLock lock;
  workfile.SelectedName = "w";
  const OpenReport report =
      OpenWorkfileFiles(dir.Path(), workfile, lock, [] { return StampWords{}; });
  ASSERT_EQ(report.leftovers.size(), 1u);
  EXPECT_EQ(report.leftovers[0].cards, (std::vector<SerialNumber>{{6, 1}}));
  EXPECT_EQ(report.leftovers[0].keptAs, dir / "store" / "Batch.kbw.tmp.unsaved");
}

TEST(WorkfileLock, AnotherProcessHoldsTheLockUntilItDies) {
  TempDir dir;
  const auto lockFile = dir / "w.lck";
  int ready[2];
  ASSERT_EQ(::pipe(ready), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    WorkfileLock held;
    const char answer = held.Take(lockFile) == LockResult::Held ? 'y' : 'n';
    (void)::write(ready[1], &answer, 1);
    for (;;) ::pause();  // holds the lock until killed
  }
  char answer = 0;
  ASSERT_EQ(::read(ready[0], &answer, 1), 1);
  ASSERT_EQ(answer, 'y');

  WorkfileLock lock;
  EXPECT_EQ(lock.Take(lockFile), LockResult::HeldElsewhere);
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(lock.Take(lockFile), LockResult::Held) << "the system let go when the holder died";
  ::close(ready[0]);
  ::close(ready[1]);
}

}  // namespace
}  // namespace kb::store
