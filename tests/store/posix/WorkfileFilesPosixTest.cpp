// File system behaviour of the workfile's files that holds on POSIX systems only:
// case-sensitive names and the system's own error texts.

#include <gtest/gtest.h>

#include "store/TestFiles.h"
#include "store/WorkfileFiles.h"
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
  workfile.SelectedName = "cards";  // another workfile than "Cards"
  EXPECT_EQ(OpenWorkfileFiles(dir.Path(), workfile, takeStamp), OpenOutcome::Created);
  EXPECT_EQ(workfile.CardCount, 0);
}

}  // namespace
}  // namespace kb::store
