#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/CommandLine.h"

namespace kb::app {
namespace {

using Action = CommandLine::Action;

using Options = std::vector<std::string>;

// Puts a program name in front, as in argv, so that the tests list only what the user types.
CommandLine Parse(const Options& options) {
  Options arguments{"/usr/bin/keyburn"};
  arguments.insert(arguments.end(), options.begin(), options.end());
  return ParseCommandLine(arguments);
}

// Serves only to name the failing case in a message; each option is followed by a space, and an
// empty list gives an empty text.
std::string Joined(const Options& options) {
  std::string text;
  for (const std::string& option : options) text += option + ' ';
  return text;
}

TEST(CommandLine, OptionsForTheWindow) {
  struct Case {
    Options options;
    int simulatedPort;
    bool startupProbe;
    std::string workDir;
  };
  const Case cases[] = {
      {{}, 0, false, ""},
      {{"--simulate"}, 2, false, ""},
      {{"--simulate=COM5", "--startup-probe"}, 5, true, ""},
      {{"--simulate=com8"}, 8, false, ""},
      {{"--simulate=1"}, 1, false, ""},
      {{"--workdir", "~/Keyburn"}, 0, false, "~/Keyburn"},
      {{"--workdir=/srv/cards", "--simulate"}, 2, false, "/srv/cards"},
      // Folders are bytes: UTF-8, Latin-2 (ű is FB), a character beyond the BMP.
      {{"--workdir", "/home/j\xC3\xB3zsef/M\xC5\xB1hely 1"},
       0,
       false,
       "/home/j\xC3\xB3zsef/M\xC5\xB1hely 1"},
      {{"--workdir=M\xFBhely 1"}, 0, false, "M\xFBhely 1"},
      // With "=" a value may begin with dashes; a folder "-x" is also "./-x".
      {{"--workdir=--odd", "--startup-probe"}, 0, true, "--odd"},
      {{"--workdir", "./-x"}, 0, false, "./-x"},
      {{"--workdir", "Schl\xC3\xBCssel \xF0\x9F\x94\x91"},
       0,
       false,
       "Schl\xC3\xBCssel \xF0\x9F\x94\x91"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.options);
    const std::string given = Joined(c.options);
    EXPECT_EQ(line.action, Action::OpenWindow) << given;
    EXPECT_EQ(line.simulatedPort, c.simulatedPort) << given;
    EXPECT_EQ(line.startupProbe, c.startupProbe) << given;
    EXPECT_EQ(line.workDir, c.workDir) << given;
    EXPECT_TRUE(line.error.empty()) << line.error;
  }
}

// The two calls cover both ways to give a value, as the next word and after "=", and show that
// --workdir may stand before the command it goes with.
TEST(CommandLine, ExportRunsWithoutTheWindow) {
  const CommandLine plain = Parse({"--export", "Batch7"});
  EXPECT_EQ(plain.action, Action::Export);
  EXPECT_EQ(plain.exportName, "Batch7");
  EXPECT_FALSE(plain.withKeys);
  const CommandLine keys = Parse({"--workdir=/srv/cards", "--export=Gy\xC5\x91r", "--with-keys"});
  EXPECT_EQ(keys.action, Action::Export);
  EXPECT_EQ(keys.exportName, "Gy\xC5\x91r");
  EXPECT_TRUE(keys.withKeys);
  EXPECT_EQ(keys.workDir, "/srv/cards");
}

// Without --since the field stays empty. The second call gives --since before --line-report, so
// the parser can judge whether the two belong together only once it has seen all the options.
TEST(CommandLine, TheLineReportRunsWithoutTheWindow) {
  const CommandLine all = Parse({"--line-report"});
  EXPECT_EQ(all.action, Action::LineReport);
  EXPECT_EQ(all.since, "");
  const CommandLine since = Parse({"--since=2026-12-01", "--line-report"});
  EXPECT_EQ(since.action, Action::LineReport);
  EXPECT_EQ(since.since, "2026-12-01");
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutputWithStatusZero) {
  for (const char* option : {"--help", "-h"}) {
    const CommandLine help = Parse({option, "--simulate=COM99"});
    EXPECT_EQ(help.action, Action::Exit);
    EXPECT_EQ(help.exitStatus, 0);
    EXPECT_TRUE(help.output.starts_with("Usage: keyburn [options]\n")) << help.output;
    for (const char* part :
         {"--workdir <dir>", "--simulate <COMn>", "--version", "HcsKeys.txt", "working directory"})
      EXPECT_NE(help.output.find(part), std::string::npos) << part;
    EXPECT_TRUE(help.error.empty());
  }
  const CommandLine version = Parse({"--version"});
  EXPECT_EQ(version.action, Action::Exit);
  EXPECT_EQ(version.exitStatus, 0);
  EXPECT_TRUE(version.output.starts_with("Keyburn 0.")) << version.output;
  EXPECT_TRUE(version.output.ends_with('\n'));
}

// Each system's program names the folder its own menu start uses; the rest of the usage
// is the same text from the same tables.
TEST(CommandLine, HelpNamesTheFolderThisSystemsMenuStartUses) {
  const std::string posixLine = "names. Started from the desktop menu, Keyburn uses ~/Keyburn.\n";
  const std::string windowsLine =
      "names. Started from the Start menu, Keyburn uses Documents\\Keyburn.\n";
  const std::string posix = Usage(kPosixMenuStart);
  const std::size_t at = posix.find(posixLine);
  ASSERT_NE(at, std::string::npos) << posix;
  std::string windows = posix;
  windows.replace(at, posixLine.size(), windowsLine);
  EXPECT_EQ(Usage(kWindowsMenuStart), windows);

  const std::string help = Parse({"--help"}).output;
#ifdef _WIN32
  EXPECT_EQ(help, windows);
  // The port map is read by the Linux program only: keyburn.exe's usage leaves it out.
  EXPECT_EQ(help.find("Ports.txt"), std::string::npos) << help;
#else
  EXPECT_EQ(help, posix);
  EXPECT_NE(help.find("the port map (Ports.txt)"), std::string::npos) << help;
#endif
}

TEST(CommandLine, MistakesAreNamedOnStandardErrorWithStatusTwo) {
  struct Case {
    Options options;
    std::string firstLine;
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
      // An option after an option that needs a value is not that value.
      {{"--workdir", "--startup-probe"}, "keyburn: missing value after '--workdir'"},
      {{"--workdir", "-h"}, "keyburn: missing value after '--workdir'"},
      {{"--workdir", "--", "cards"}, "keyburn: missing value after '--workdir'"},
      {{"--export", "--with-keys"}, "keyburn: missing value after '--export'"},
      {{"--line-report", "--since", "--export=B"}, "keyburn: missing value after '--since'"},
      {{"cards"}, "keyburn: unexpected argument 'cards'"},
      // A value of --simulate is given with "=": a word after it is no value.
      {{"--simulate", "COM3"}, "keyburn: unexpected argument 'COM3'"},
      {{"--with-keys"}, "keyburn: --with-keys is only for --export"},
      {{"--export"}, "keyburn: missing value after '--export'"},
      {{"--since=2026-12-01"}, "keyburn: --since is only for --line-report"},
      {{"--line-report", "--since=16.12.2026"},
       "keyburn: bad value '16.12.2026' for --since: a date as YYYY-MM-DD"},
      {{"--line-report", "--since=2026-13-01"},
       "keyburn: bad value '2026-13-01' for --since: a date as YYYY-MM-DD"},
      {{"--line-report", "--export=B"}, "keyburn: --line-report and --export are two commands"},
      // An argument is quoted in the bytes it was given in, whatever they are.
      {{"M\xFBhely"}, "keyburn: unexpected argument 'M\xFBhely'"},
      {{"--simulate=%1\xC5\xB1"},
       "keyburn: bad value '%1\xC5\xB1' for --simulate: the port box offers COM1..COM8"},
  };
  for (const Case& c : cases) {
    const CommandLine line = Parse(c.options);
    EXPECT_EQ(line.action, Action::Exit) << c.firstLine;
    EXPECT_EQ(line.exitStatus, 2) << c.firstLine;
    EXPECT_TRUE(line.output.empty());
    EXPECT_EQ(line.error.substr(0, line.error.find('\n')), c.firstLine);
    EXPECT_TRUE(line.error.ends_with("Try 'keyburn --help' for more information.\n"));
  }
}

TEST(CommandLine, TildeStandsForTheHomeFolderInBytes) {
  const std::string home = "/home/j\xF3zsef";  // Latin-2 bytes, as the system gave them
  EXPECT_EQ(ExpandHome("~", home), home);
  EXPECT_EQ(ExpandHome("~/Keyburn", home), home + "/Keyburn");
  // The tilde counts only when it is the whole text or is followed by a slash at the start;
  // another user's "~other" and a tilde further on stay as they are.
  EXPECT_EQ(ExpandHome("~other/Keyburn", home), "~other/Keyburn");
  EXPECT_EQ(ExpandHome("cards/~", home), "cards/~");
  EXPECT_EQ(WorkDirError(home + "/file", "Not a directory"),
            "keyburn: cannot use '/home/j\xF3zsef/file' as the working directory: Not a "
            "directory");
}

}  // namespace
}  // namespace kb::app
