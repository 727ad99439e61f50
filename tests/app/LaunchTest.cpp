// The commands that need no window run in one place for every program, and name their
// folder in UTF-8 whatever the system's code page (a folder named in Hungarian on a
// Windows set to a Western code page included). Every program finds its working folder
// through the same launch, asking its system only what differs (a stand-in system here):
// a start without a console gets Documents/Keyburn with the example key file, a folder
// whose files would pass the path limit is refused before it is made. The station made
// for the window reports its first status text once when probed, and ends the loop.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/HcsMain.h"
#include "app/Launch.h"
#include "app/Platform.h"
#include "controls/Beeper.h"
#include "controls/VirtualClock.h"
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

// A system whose answers a test sets: a home, a console or none, a Documents folder or
// none, and a path limit counted as Windows counts it (the folder and the longest name
// Keyburn writes in it).
class FakePlatform final : public Platform {
 public:
  static constexpr std::size_t kLongestName = 40;

  std::filesystem::path home;
  bool console = true;
  std::optional<std::filesystem::path> documents;
  std::size_t pathLimit = 4096;
  std::vector<std::filesystem::path> examplesPlaced;
  std::string out;
  std::ostringstream err;

  [[nodiscard]] std::filesystem::path HomeFolder() const override { return home; }
  [[nodiscard]] bool HasConsole() const override { return console; }
  [[nodiscard]] std::optional<std::filesystem::path> DocumentsFolder() const override {
    return documents;
  }
  [[nodiscard]] std::string PathTooLong(const std::filesystem::path& dir) const override {
    if ((dir / "").native().size() + kLongestName < pathLimit) return {};
    return "keyburn: the folder's path is too long (" + dir.string() + ")";
  }
  void PlaceExampleKeys(const std::filesystem::path& dir) override {
    examplesPlaced.push_back(dir);
    std::ofstream(dir / "HcsKeys.example.txt") << "example\n";
  }
  [[nodiscard]] std::string SystemMessage(const std::error_code& error) const override {
    return "the system says: " + error.message();
  }
  std::error_code Out(std::string_view bytes) override {
    out += bytes;
    return {};
  }
  std::ostream& Err() override { return err; }
};

// Each launch enters a folder: the test's process goes back where it was afterwards.
class LaunchIn : public ::testing::Test {
 protected:
  LaunchIn() : before_(std::filesystem::current_path()) {
    std::filesystem::create_directories(Current());
    std::filesystem::current_path(Current());
    platform.home = dir.Path() / "home";
    std::filesystem::create_directories(platform.home);
  }
  ~LaunchIn() override { std::filesystem::current_path(before_); }

  [[nodiscard]] std::filesystem::path Current() const { return dir.Path() / "current"; }

  testing::TempDir dir;
  FakePlatform platform;

 private:
  std::filesystem::path before_;
};

TEST_F(LaunchIn, TheWorkingFolderComesFromTheCommandLineTheConsoleOrDocuments) {
  struct Case {
    const char* what;
    std::vector<std::string> options;
    bool console;
    bool documents;     // the system knows a Documents folder (dir/Documents)
    bool keyburnThere;  // Documents/Keyburn is there already
    std::size_t pathLimit;
    int status;           // -1: the window opens
    std::string workDir;  // relative to the test's folder, when the window opens
    std::string error;    // part of the launch's error, when it does not
    bool examplePlaced;
    std::string notMade;  // a folder that must not have been made
  };
  const std::vector<Case> cases = {
      {"a start from the Start menu makes Documents/Keyburn with the example key file",
       {},
       false,
       true,
       false,
       4096,
       -1,
       "Documents/Keyburn",
       "",
       true,
       ""},
      {"a later start from the Start menu finds it and places nothing",
       {},
       false,
       true,
       true,
       4096,
       -1,
       "Documents/Keyburn",
       "",
       false,
       ""},
      {"a start from a console works in the current folder",
       {},
       true,
       true,
       false,
       4096,
       -1,
       "current",
       "",
       false,
       "Documents/Keyburn"},
      {"--workdir with ~ works under the home folder, console or not",
       {"--workdir", "~/Station 2"},
       false,
       true,
       false,
       4096,
       -1,
       "home/Station 2",
       "",
       false,
       "Documents/Keyburn"},
      {"--workdir without ~ is taken as named",
       {"--workdir=Line"},
       true,
       false,
       false,
       4096,
       -1,
       "current/Line",
       "",
       false,
       ""},
      {"a named folder whose files would pass the path limit is refused, not made",
       {"--workdir", "~/" + std::string(60, 'a')},
       true,
       true,
       false,
       80,
       2,
       "",
       "keyburn: the folder's path is too long",
       false,
       "home/" + std::string(60, 'a')},
      {"Documents/Keyburn past the path limit is refused, not made",
       {},
       false,
       true,
       false,
       20,
       2,
       "",
       "too long",
       false,
       "Documents/Keyburn"},
      {"a start without a console nor a Documents folder is refused",
       {},
       false,
       false,
       false,
       4096,
       2,
       "",
       "keyburn: the Documents folder cannot be found.",
       false,
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const testing::TempDir scratch;
    std::filesystem::current_path(Current());
    FakePlatform system;
    system.home = scratch.Path() / "home";
    std::filesystem::create_directories(system.home);
    std::filesystem::create_directories(scratch.Path() / "current");
    std::filesystem::current_path(scratch.Path() / "current");
    system.console = c.console;
    if (c.documents) {
      system.documents = scratch.Path() / "Documents";
      std::filesystem::create_directories(*system.documents);
      if (c.keyburnThere) std::filesystem::create_directories(*system.documents / "Keyburn");
    }
    system.pathLimit = c.pathLimit;
    std::vector<std::string> arguments = c.options;
    arguments.insert(arguments.begin(), "keyburn");

    const Launch launch = PrepareLaunch(arguments, system);

    if (c.status < 0) {
      EXPECT_TRUE(launch.openWindow) << launch.error;
      EXPECT_EQ(launch.workDir, std::filesystem::canonical(scratch.Path() / c.workDir));
      EXPECT_EQ(std::filesystem::current_path(), launch.workDir);
    } else {
      EXPECT_FALSE(launch.openWindow);
      EXPECT_EQ(launch.exitStatus, c.status);
      EXPECT_THAT(launch.error, HasSubstr(c.error));
    }
    if (c.examplePlaced) {
      ASSERT_EQ(system.examplesPlaced.size(), 1U);
      EXPECT_TRUE(std::filesystem::exists(launch.workDir / "HcsKeys.example.txt"));
    } else {
      EXPECT_TRUE(system.examplesPlaced.empty());
    }
    if (!c.notMade.empty()) {
      EXPECT_FALSE(std::filesystem::exists(scratch.Path() / c.notMade));
    }
    std::filesystem::current_path(Current());
  }
}

TEST_F(LaunchIn, AFolderThatCannotBeUsedIsNamedAsTheCommandLineNamedIt) {
  std::ofstream(platform.home / "taken") << "a file where a folder should be\n";
  const Launch launch = PrepareLaunch({"keyburn", "--workdir", "~/taken/sub"}, platform);
  EXPECT_EQ(launch.exitStatus, 2);
  EXPECT_THAT(launch.error,
              HasSubstr("keyburn: cannot use '" + platform.home.string() + "/taken/sub" +
                        "' as the working directory: the system says: "));
}

TEST_F(LaunchIn, AWindowlessCommandWritesThroughThePlatform) {
  const Launch missing =
      PrepareLaunch({"keyburn", "--workdir=~/Győr", "--export=Missing"}, platform);
  EXPECT_FALSE(missing.openWindow);
  EXPECT_EQ(missing.exitStatus, 1);
  EXPECT_THAT(platform.err.str(), HasSubstr("keyburn: no workfile \"Missing\""));
  EXPECT_THAT(platform.err.str(), HasSubstr("Győr"));
  EXPECT_EQ(platform.out, "");
}

TEST_F(LaunchIn, TheProbedStationReportsItsFirstStatusTextOnceAndEndsTheLoop) {
  for (const bool probe : {true, false}) {
    SCOPED_TRACE(probe ? "--startup-probe" : "no probe");
    std::vector<std::string> arguments{"keyburn", "--simulate", "--workdir=~/probe"};
    if (probe) arguments.emplace_back("--startup-probe");
    const Launch launch = PrepareLaunch(arguments, platform);
    ASSERT_TRUE(launch.openWindow) << launch.error;
    controls::VirtualClock clock;
    controls::CountingBeeper beeper;
    std::vector<std::string> printed;
    int quits = 0;
    Station station(
        launch, clock, beeper,
        {[&quits] { ++quits; }, [&printed](const std::string& line) { printed.push_back(line); }},
        std::chrono::steady_clock::now());
    ASSERT_NE(station.Simulator(), nullptr);
    EXPECT_TRUE(printed.empty()) << "nothing before the run's first tick";
    clock.Advance(5000);
    if (probe) {
      ASSERT_EQ(printed.size(), 1U);
      EXPECT_THAT(printed[0], ::testing::StartsWith("first run status text "));
      EXPECT_THAT(printed[0], ::testing::EndsWith(" ms after start\n"));
      EXPECT_EQ(quits, 1);
    } else {
      EXPECT_TRUE(printed.empty());
      EXPECT_EQ(quits, 0);
    }
    EXPECT_FALSE(station.Model().Pmsg.Caption().empty());
  }
}

}  // namespace
}  // namespace kb::app
