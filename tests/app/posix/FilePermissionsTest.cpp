// One rule for every file and folder Keyburn creates: its owner's alone, whatever the
// umask; a file it replaces keeps its permissions, a folder that exists is left as it is.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "app/StationOptions.h"
#include "store/Journal.h"
#include "store/TestFiles.h"
#include "store/WorkDir.h"
#include "store/window/SettingsControls.h"
#include "support/TestWindow.h"

namespace kb::app {
namespace {

namespace fs = std::filesystem;

mode_t PermissionsOf(const fs::path& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_mode & 07777;
}

// The widest umask while a test runs, so that only the program's own modes count.
class FilePermissions : public ::testing::Test {
 protected:
  void SetUp() override { umaskBefore_ = ::umask(0); }
  void TearDown() override {
    ::umask(umaskBefore_);
    fs::current_path(start_);
  }
  mode_t umaskBefore_ = 0;
  fs::path start_ = fs::current_path();
};

TEST_F(FilePermissions, EveryFileKeyburnCreatesIsItsOwnersAlone) {
  testing::TestWindow w;
  const fs::path& dir = w.dir.Path();
  store::CaptureSettings(*w);
  ASSERT_TRUE(store::SaveSettings(*w));
  ASSERT_TRUE(WriteStationOptions(StationOptionsFile(dir), StationOptions{}).Ok());
  store::JournalWriter journal;
  ASSERT_TRUE(journal.Append(dir, store::JournalEntry{}).written.Ok());

  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    ++files;
    EXPECT_EQ(PermissionsOf(entry.path()), 0600u) << entry.path().filename();
  }
  // The workfile and its lock, the two settings files, Keyburn.ini and the journal.
  EXPECT_EQ(files, 6u);

  // Replaced, a file keeps what its owner gave it.
  ASSERT_EQ(::chmod(StationOptionsFile(dir).c_str(), 0640), 0);
  ASSERT_TRUE(WriteStationOptions(StationOptionsFile(dir), StationOptions{}).Ok());
  EXPECT_EQ(PermissionsOf(StationOptionsFile(dir)), 0640u);
}

TEST_F(FilePermissions, TheWorkingFolderItMakesIsItsOwnersAlone) {
  store::testing::TempDir home;
  ASSERT_EQ(::chmod(home.Path().c_str(), 0755), 0);
  ASSERT_FALSE(store::EnterWorkDir(home / "Keyburn" / "cards"));
  EXPECT_EQ(PermissionsOf(home / "Keyburn"), 0700u);
  EXPECT_EQ(PermissionsOf(home / "Keyburn" / "cards"), 0700u);
  EXPECT_EQ(PermissionsOf(home.Path()), 0755u) << "a folder that exists is left as it is";
}

}  // namespace
}  // namespace kb::app
