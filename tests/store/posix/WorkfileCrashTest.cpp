// A process that saves a workfile is killed between any two steps of the save; the
// files it leaves must always hold the last completed save or the one in progress.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <vector>

#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileTestCards.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TableOf;
using testing::TempDir;
using testing::WriteRawFile;

// Table i of the sequence the saving process writes: sizes and stamps differ from one
// table to the next, so any mixture of two of them shows.
Workfile Table(int i) {
  Workfile workfile =
      TableOf(i % 7 * 8 + 1, {static_cast<std::uint16_t>(i), 1}, static_cast<std::uint16_t>(i));
  workfile.OpenName = "w";
  return workfile;
}

constexpr int kStepsPerFile = 4;  // create, write, flush, rename
constexpr int kStepsPerSave = 2 * kStepsPerFile;

// In a child process: saves tables 1, 2, 3, ... and kills itself with SIGKILL just
// before step `killAt` (counted from 1 over all saves). Returns the child's status.
int SaveUntilKilled(const fs::path& dir, int killAt) {
  const pid_t child = fork();
  if (child == 0) {
    int step = 0;
    const WriteStepHook killer = [&step, killAt](WriteStep, const fs::path&) {
      if (++step == killAt) raise(SIGKILL);
      return 0;
    };
    for (int i = 1;; ++i)
      if (!WriteWorkfileFiles(dir, Table(i), killer).Ok()) _exit(2);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

std::string Describe(const std::optional<std::string>& bytes) {
  if (!bytes) return "unreadable";
  for (int i = 0; i < 8; ++i)
    if (*bytes == SerializeWorkfile(Table(i))) return "table " + std::to_string(i);
  return "something else";
}

// A kill tests what one process leaves for the next, which does not depend on the
// file system; a memory file system keeps the many flushes to disk from slowing the
// test down.
fs::path ScratchBase() {
  std::error_code error;
  return fs::is_directory("/dev/shm", error) ? fs::path("/dev/shm") : fs::temp_directory_path();
}

TEST(WorkfileCrash, AKilledSaveLeavesTheLastCompletedSaveOrTheOneInProgress) {
  TempDir dir(ScratchBase());
  // Every step boundary of three saves in a row, eight times over in a shuffled order,
  // so that each kill also meets the stale temporary files of the kills before it.
  std::vector<int> killPoints;
  for (int pass = 0; pass < 8; ++pass)
    for (int step = 1; step <= 3 * kStepsPerSave; ++step) killPoints.push_back(step);
  std::shuffle(killPoints.begin(), killPoints.end(), std::mt19937(20261214));

  for (const int killAt : killPoints) {
    // Start from table 0 in both files, as a completed save leaves them.
    WriteRawFile(dir / "w.kbw", SerializeWorkfile(Table(0)));
    WriteRawFile(dir / "w.bak", SerializeWorkfile(Table(0)));

    const int status = SaveUntilKilled(dir.Path(), killAt);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // Steps before killAt ran: saves 1..completed are whole, save completed + 1 ran
    // `done` of its steps. The main file is renamed at its fourth step, the backup at
    // the eighth.
    const int completed = (killAt - 1) / kStepsPerSave;
    const int done = (killAt - 1) % kStepsPerSave;
    const int mainHolds = done >= kStepsPerFile ? completed + 1 : completed;
    const int backupHolds = completed;
    SCOPED_TRACE("killed before step " + std::to_string(killAt));

    EXPECT_EQ(Describe(ReadWholeFile(dir / "w.kbw")), "table " + std::to_string(mainHolds));
    EXPECT_EQ(Describe(ReadWholeFile(dir / "w.bak")), "table " + std::to_string(backupHolds));
    Workfile loaded;
    ASSERT_TRUE(LoadWorkfile(dir.Path(), "w", loaded));
    EXPECT_EQ(Describe(SerializeWorkfile(loaded)), "table " + std::to_string(mainHolds));
  }
}

}  // namespace
}  // namespace kb::store
