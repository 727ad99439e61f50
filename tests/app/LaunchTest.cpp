// The commands that need no window run in one place for every program, and name their
// folder in UTF-8 whatever the system's code page (a folder named in Hungarian on a
// Windows set to a Western code page included).
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/Launch.h"
#include "support/TempDir.h"

namespace kb::app {
namespace {

using ::testing::HasSubstr;

CommandLine Parse(std::vector<std::string> options) {
  options.insert(options.begin(), "keyburn");
  return ParseCommandLine(options);
}

TEST(Launch, WindowlessCommandsRunInTheWorkingFolderAndSayWhereItIs) {
  const testing::TempDir dir;
  const std::filesystem::path folder = dir.Path() / std::filesystem::path(u8"Győr Üzem");
  ASSERT_TRUE(std::filesystem::create_directory(folder));
  std::string written;
  const store::ExportOutput collect = [&written](std::string_view bytes) {
    written += bytes;
    return std::error_code();
  };

  std::ostringstream missing;
  EXPECT_EQ(RunWindowlessCommand(Parse({"--export=Missing"}), folder, collect, missing), 1);
  EXPECT_THAT(missing.str(), HasSubstr("keyburn: no workfile \"Missing\""));
  EXPECT_THAT(missing.str(), HasSubstr("Győr Üzem"));

  std::ostringstream noRegistry;
  EXPECT_EQ(RunWindowlessCommand(Parse({"--line-report"}), folder, collect, noRegistry), 1);
  EXPECT_THAT(noRegistry.str(), HasSubstr("keyburn: no serial registry"));
  EXPECT_THAT(noRegistry.str(), HasSubstr("Győr Üzem"));
  EXPECT_EQ(written, "");

  std::ostringstream window;
  EXPECT_FALSE(RunWindowlessCommand(Parse({"--simulate"}), folder, collect, window).has_value());
  EXPECT_EQ(window.str(), "");
}

}  // namespace
}  // namespace kb::app
