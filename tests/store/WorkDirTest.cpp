#include <gtest/gtest.h>

#include "store/TestFiles.h"
#include "store/WorkDir.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteRawFile;

// Restores the working directory the test started in.
class WorkDirTest : public ::testing::Test {
 protected:
  void TearDown() override { fs::current_path(start_); }
  TempDir home_;
  fs::path start_ = fs::current_path();
};

TEST_F(WorkDirTest, MakesTheFolderWithItsParentsAndEntersIt) {
  const fs::path cards = home_ / "Keyburn" / "cards";
  ASSERT_FALSE(EnterWorkDir(cards));
  EXPECT_EQ(fs::current_path(), cards);
  EXPECT_FALSE(EnterWorkDir(home_.Path())) << "an existing folder";
  EXPECT_EQ(fs::current_path(), home_.Path());
  EXPECT_FALSE(EnterWorkDir(home_.Path() / "Keyburn" / "")) << "with a trailing separator";
  EXPECT_EQ(fs::current_path(), home_.Path() / "Keyburn");
  EXPECT_FALSE(EnterWorkDir("cards")) << "relative to the folder it is in";
  EXPECT_EQ(fs::current_path(), cards);
}

TEST_F(WorkDirTest, AFolderThatCannotBeMadeGivesTheReasonAndStaysOut) {
  WriteRawFile(home_ / "file", "not a folder");
  EXPECT_TRUE(EnterWorkDir(home_ / "file" / "cards"));
  EXPECT_TRUE(EnterWorkDir(home_ / "file"));
  EXPECT_EQ(fs::current_path(), start_);
}

}  // namespace
}  // namespace kb::store
