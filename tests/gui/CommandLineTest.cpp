#include <gtest/gtest.h>

#include <QDir>
#include <filesystem>
#include <fstream>

#include "gui/CommandLine.h"
#include "support/TempDir.h"

namespace kb::gui {
namespace {

using Action = CommandLine::Action;

CommandLine Parse(const QStringList& options) {
  return ParseCommandLine(QStringList{"/usr/bin/keyburn"} + options);
}

TEST(CommandLine, OptionsForTheWindow) {
  struct Case {
    QStringList options;
    int simulatedPort;
    bool startupProbe;
    QString workDir;
  };
  const Case cases[] = {
      {{}, 0, false, ""},
      {{"--simulate"}, 2, false, ""},
      {{"--simulate=COM5", "--startup-probe"}, 5, true, ""},
      {{"--simulate=com8"}, 8, false, ""},
      {{"--simulate=1"}, 1, false, ""},
      {{"--workdir", "~/Keyburn"}, 0, false, "~/Keyburn"},
      {{"--workdir=/srv/cards", "--simulate"}, 2, false, "/srv/cards"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.options);
    const QString given = c.options.join(' ');
    EXPECT_EQ(line.action, Action::OpenWindow) << given.toStdString();
    EXPECT_EQ(line.simulatedPort, c.simulatedPort) << given.toStdString();
    EXPECT_EQ(line.startupProbe, c.startupProbe) << given.toStdString();
    EXPECT_EQ(line.workDir, c.workDir) << given.toStdString();
    EXPECT_TRUE(line.error.isEmpty()) << line.error.toStdString();
  }
}

TEST(CommandLine, ExportRunsWithoutTheWindow) {
  const CommandLine plain = Parse({"--export", "Batch7"});
  EXPECT_EQ(plain.action, Action::Export);
  EXPECT_EQ(plain.exportName, "Batch7");
  EXPECT_FALSE(plain.withKeys);
  const CommandLine keys = Parse({"--workdir=/srv/cards", "--export=Batch7", "--with-keys"});
  EXPECT_EQ(keys.action, Action::Export);
  EXPECT_EQ(keys.exportName, "Batch7");
  EXPECT_TRUE(keys.withKeys);
  EXPECT_EQ(keys.workDir, "/srv/cards");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
  for (const QString& option : {QString("--help"), QString("-h")}) {
    const CommandLine help = Parse({option, "--simulate=COM99"});
    EXPECT_EQ(help.action, Action::Exit);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.output.startsWith("Usage: keyburn [options]\n")) << help.output.toStdString();
    for (const char* part : {"--workdir <dir>", "--simulate <COMn>", "--version", "~/Keyburn",
                             "Ports.txt", "working directory"})
      EXPECT_TRUE(help.output.contains(part)) << part;
    EXPECT_TRUE(help.error.isEmpty());
  }
  const CommandLine version = Parse({"--version"});
  EXPECT_EQ(version.action, Action::Exit);
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_TRUE(version.output.startsWith("Keyburn 0.")) << version.output.toStdString();
  EXPECT_TRUE(version.output.endsWith('\n'));
}

TEST(CommandLine, MistakesAreNamedOnStandardErrorWithStatusTwo) {
  struct Case {
    QStringList options;
    QString firstLine;
  };
  const Case cases[] = {
      {{"--foo"}, "keyburn: unknown option '--foo'"},
      {{"-x", "--simulate"}, "keyburn: unknown option '-x'"},
      {{"--simulate=COM9"},
       "keyburn: bad value 'COM9' for --simulate: the port box offers COM1..COM8"},
      {{"--simulate=LPT1"},
       "keyburn: bad value 'LPT1' for --simulate: the port box offers COM1..COM8"},
      {{"--workdir"}, "keyburn: missing value after '--workdir'"},
      {{"--workdir="}, "keyburn: --workdir needs a folder"},
      {{"cards"}, "keyburn: unexpected argument 'cards'"},
      // A value of --simulate is given with "=": a word after it is no value.
      {{"--simulate", "COM3"}, "keyburn: unexpected argument 'COM3'"},
      {{"--with-keys"}, "keyburn: --with-keys is only for --export"},
      {{"--export"}, "keyburn: missing value after '--export'"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.options);
    EXPECT_EQ(line.action, Action::Exit) << c.firstLine.toStdString();
    EXPECT_EQ(line.exitStatus, 2) << c.firstLine.toStdString();
    EXPECT_TRUE(line.output.isEmpty());
    EXPECT_EQ(line.error.section('\n', 0, 0), c.firstLine);
    EXPECT_TRUE(line.error.endsWith("Try 'keyburn --help' for more information.\n"));
  }
}

// Restores the working directory the test started in.
class WorkDirTest : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::current_path(start_); }
  testing::TempDir home_;
  std::filesystem::path start_ = std::filesystem::current_path();
};

TEST_F(WorkDirTest, MakesTheFolderWithItsParentsExpandsHomeAndEntersIt) {
  const QString home = QString::fromStdString(home_.Path().string());
  QString error;
  ASSERT_TRUE(EnterWorkDir("~/Keyburn/cards", home, error)) << error.toStdString();
  EXPECT_EQ(std::filesystem::current_path(), home_.Path() / "Keyburn" / "cards");
  ASSERT_TRUE(EnterWorkDir("~", home, error));
  EXPECT_EQ(std::filesystem::current_path(), home_.Path());
  ASSERT_TRUE(EnterWorkDir(home + "/Keyburn", home, error)) << "an existing folder";
  EXPECT_EQ(std::filesystem::current_path(), home_.Path() / "Keyburn");
  EXPECT_TRUE(error.isEmpty());
}

TEST_F(WorkDirTest, AFolderThatCannotBeMadeIsNamedWithTheReason) {
  const QString home = QString::fromStdString(home_.Path().string());
  std::ofstream(home_.Path() / "file") << "not a folder";
  QString error;
  EXPECT_FALSE(EnterWorkDir("~/file/cards", home, error));
  EXPECT_TRUE(
      error.startsWith("keyburn: cannot use '" + home + "/file/cards' as the working directory: "))
      << error.toStdString();
  EXPECT_EQ(std::filesystem::current_path(), start_);
}

}  // namespace
}  // namespace kb::gui
