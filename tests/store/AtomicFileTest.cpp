#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <vector>

#include "store/AtomicFile.h"
#include "store/TestFiles.h"

namespace kb::store {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;
using testing::WriteRawFile;

std::vector<std::string> FileNames(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AtomicFile, WritesReplacesAndReadsBackExactBytes) {
  TempDir dir;
  const auto file = dir / "data.kbw";
  const std::string raw("\x00\x1A\r\n\xFF\r", 6);

  ASSERT_TRUE(WriteFileAtomically(file, "old content").Ok());
  const WriteResult result = WriteFileAtomically(file, raw);
  EXPECT_TRUE(result.Ok()) << result.error;
  EXPECT_EQ(ReadWholeFile(file), raw);
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"data.kbw"});  // no temporary left

  ASSERT_TRUE(WriteFileAtomically(file, "").Ok());
  EXPECT_EQ(ReadWholeFile(file), "");
}

TEST(AtomicFile, ReadingWhatCannotBeReadGivesNothing) {
  TempDir dir;
  EXPECT_EQ(ReadWholeFile(dir / "missing.kbw"), std::nullopt);
  fs::create_directory(dir / "folder.kbw");
  EXPECT_EQ(ReadWholeFile(dir / "folder.kbw"), std::nullopt);
}

TEST(AtomicFile, AFailedStepLeavesTheTargetAsItWasAndNoTemporary) {
  for (const WriteStep failing :
       {WriteStep::CreateTemporary, WriteStep::WriteBytes, WriteStep::Flush, WriteStep::Rename}) {
    SCOPED_TRACE(static_cast<int>(failing));
    TempDir dir;
    const auto existing = dir / "a.kbw";
    const auto fresh = dir / "b.kbw";
    WriteRawFile(existing, "old");
    const WriteStepHook diskFull = [failing](WriteStep step, const fs::path&) {
      return step == failing ? ENOSPC : 0;
    };

    const WriteResult overwrite = WriteFileAtomically(existing, "new", diskFull);
    EXPECT_EQ(overwrite.error, "Cannot write \"a.kbw\": No space left on device");
    EXPECT_EQ(ReadWholeFile(existing), "old");

    EXPECT_FALSE(WriteFileAtomically(fresh, "new", diskFull).Ok());
    EXPECT_FALSE(fs::exists(fresh));
    EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"a.kbw"});
  }
}

TEST(AtomicFile, AStaleTemporaryFromAKilledWriteIsReplaced) {
  TempDir dir;
  WriteRawFile(dir / "a.bak.tmp", "half written");
  ASSERT_TRUE(WriteFileAtomically(dir / "a.bak", "whole").Ok());
  EXPECT_EQ(ReadWholeFile(dir / "a.bak"), "whole");
  EXPECT_EQ(FileNames(dir.Path()), std::vector<std::string>{"a.bak"});
}

}  // namespace
}  // namespace kb::store
