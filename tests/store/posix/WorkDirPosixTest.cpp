// The working directory on POSIX systems: a folder is its bytes, whatever the locale.
#include <dirent.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "store/DiskName.h"
#include "store/TestFiles.h"
#include "store/WorkDir.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// The names in `dir` as the system holds them.
std::set<std::string> NamesIn(const fs::path& dir) {
  std::set<std::string> names;
  DIR* listing = ::opendir(dir.c_str());
  if (listing == nullptr) return names;
  while (const dirent* entry = ::readdir(listing))
    if (std::string name = entry->d_name; name != "." && name != "..") names.insert(name);
  ::closedir(listing);
  return names;
}

class WorkDirPosixTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(start_); }
  TempDir home_;
  fs::path start_ = fs::current_path();
};

TEST_F(WorkDirPosixTest, FoldersAreMadeAndEnteredByTheirBytes) {
  // Hungarian in Latin-2 and in UTF-8, German in UTF-8, a key beyond the BMP.
  for (const std::string name : {"M\xFBhely 1", "M\xC5\xB1hely 1",
                                 "Pr\xC3\xBC"
                                 "fstand",
                                 "Schl\xC3\xBCssel \xF0\x9F\x94\x91"}) {
    const fs::path folder = home_.Path() / name / name;
    ASSERT_FALSE(EnterWorkDir(folder)) << name;
    EXPECT_EQ(fs::current_path().native(), folder.native());
    EXPECT_EQ(NamesIn(home_.Path() / name), std::set<std::string>{name});
  }
  EXPECT_EQ(NamesIn(home_.Path()).size(), 4u);
  EXPECT_EQ(EnterWorkDir(home_.Path() / "M\xFBhely 1" / "x" / "y" / "z/"), std::error_code{});
}

TEST_F(WorkDirPosixTest, AFileInTheWayIsNotADirectory) {
  testing::WriteRawFile(home_ / "file", "");
  EXPECT_EQ(EnterWorkDir(home_ / "file" / "cards"), std::errc::not_a_directory);
  EXPECT_EQ(EnterWorkDir(home_ / "file"), std::errc::not_a_directory);
}

TEST(PathText, ShowsAnyPathWithoutThrowing) {
  EXPECT_EQ(PathText("/home/j\xC3\xB3zsef/M\xC5\xB1hely 1"), "/home/józsef/Műhely 1");
  // Bytes that are no UTF-8 (a Latin-2 folder) are shown as Windows-1250, which has the
  // Hungarian letters where Latin-2 has them.
  EXPECT_EQ(PathText("/home/j\xF3zsef/M\xFBhely 1"), "/home/józsef/Műhely 1");
  EXPECT_EQ(DiskNameText("/srv/M\xFBhely 1/Gy\xF5r.kbw"), "Győr.kbw");
  EXPECT_EQ(PathText("\xF0\x9F\x94\x91"), "\xF0\x9F\x94\x91");
}

}  // namespace
}  // namespace kb::store
