// Losing the display: Qt's messages for it hand the model over, and a real station on a
// real X server (Xvfb) that loses it while a card is being programmed finishes and
// records the card before it ends, with the status that says so.
#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QtGlobal>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DisplayLost.h"
#include "gui/DisplayLoss.h"
#include "store/AtomicFile.h"
#include "store/Workfile.h"
#include "store/WorkfileFiles.h"
#include "support/TempDir.h"

extern char** environ;

namespace kb::gui {
namespace {

using ::testing::HasSubstr;

TEST(DisplayLoss, OnlyTheMessagesOfALostDisplayHandTheModelOver) {
  int handOvers = 0;
  {
    const DisplayLoss watching([&handOvers] { ++handOvers; });
    qWarning("QXcbConnection: XCB error: 3 (BadWindow), sequence: 1234");
    qWarning("The X11 connection is fine");
    EXPECT_EQ(handOvers, 0);
    // Each platform's words for it (Qt 6's X11 platform has two).
    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    qWarning("The X11 connection broke: I/O error (code 1)");
    qWarning("The Wayland connection broke. Did the Wayland compositor die?");
    qWarning("The Wayland connection experienced a fatal error: Protocol error");
    EXPECT_EQ(handOvers, 4);
  }
  qWarning("The X11 connection broke (error 1). Did the X11 server die?");
  EXPECT_EQ(handOvers, 4) << "the watch ends with its object";
}

using Clock = std::chrono::steady_clock;

// Reads once from fd what has come, waiting no longer than `deadline`. False once the
// writer has closed it, on a failure, or when nothing came in time.
bool ReadSome(int fd, std::string& into, Clock::time_point deadline) {
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  pollfd polled{fd, POLLIN, 0};
  if (left <= 0 || ::poll(&polled, 1, static_cast<int>(left)) <= 0) return false;
  char buffer[4096];
  const ssize_t n = ::read(fd, buffer, sizeof buffer);
  if (n <= 0) return false;
  into.append(buffer, static_cast<std::size_t>(n));
  return true;
}

// A process started with `environment`, its standard output in a pipe of ours, its
// standard error in a file (read at the end), and `passedFd` as its fd kPassedFd.
class Process {
 public:
  static constexpr int kPassedFd = 9;

  Process(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const std::filesystem::path& errorFile, int passedFd = -1)
      : errorFile_(errorFile) {
    int pipeEnds[2];
    if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
      ADD_FAILURE() << "no pipe: " << std::strerror(errno);
      return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    if (passedFd >= 0) posix_spawn_file_actions_adddup2(&actions, passedFd, kPassedFd);
    std::vector<char*> args;
    for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& entry : environment) env.push_back(const_cast<char*>(entry.c_str()));
    env.push_back(nullptr);
    const int failure = posix_spawnp(&pid_, args[0], &actions, nullptr, args.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    out_ = pipeEnds[0];
    if (failure != 0) {
      ADD_FAILURE() << "cannot start " << argv[0] << ": " << std::strerror(failure);
      pid_ = -1;
    }
  }
  ~Process() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
    if (out_ >= 0) ::close(out_);
  }
  Process(const Process&) = delete;
  Process& operator=(const Process&) = delete;

  [[nodiscard]] bool Started() const { return pid_ > 0; }

  // Reads its standard output until it holds `text` (true), or until the output ends or
  // the time is up (false).
  bool ReadUntil(const std::string& text, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    while (out.find(text) == std::string::npos)
      if (!ReadSome(out_, out, deadline)) return false;
    return true;
  }

  // Waits until the process has ended and gives its wait status, or -1 when it has not
  // ended in time.
  int WaitForExit(std::chrono::seconds limit) {
    // Debian 12's <sys/pidfd.h> lacks C linkage for C++: the system call itself.
    const int ended = static_cast<int>(::syscall(SYS_pidfd_open, pid_, 0));
    if (ended < 0) {
      ADD_FAILURE() << "pidfd_open: " << std::strerror(errno);
      return -1;
    }
    pollfd polled{ended, POLLIN, 0};
    const int ready = ::poll(&polled, 1, static_cast<int>(limit.count() * 1000));
    ::close(ended);
    int status = 0;
    if (ready != 1 || ::waitpid(pid_, &status, 0) != pid_) return -1;
    pid_ = -1;
    return status;
  }

  void Signal(int signal) const { ::kill(pid_, signal); }

  // What it wrote to standard error so far.
  [[nodiscard]] std::string Errors() const { return store::ReadWholeFile(errorFile_).value_or(""); }

  std::string out;

 private:
  std::filesystem::path errorFile_;
  pid_t pid_ = -1;
  int out_ = -1;
};

std::vector<std::string> EnvironmentWith(const std::vector<std::string>& overrides) {
  std::vector<std::string> environment;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string line(*entry);
    const std::string name = line.substr(0, line.find('=') + 1);
    bool replaced = false;
    for (const std::string& o : overrides) replaced |= o.rfind(name, 0) == 0;
    if (!replaced) environment.push_back(line);
  }
  environment.insert(environment.end(), overrides.begin(), overrides.end());
  return environment;
}

int CardsOnDisk(const std::filesystem::path& dir) {
  store::Workfile onDisk;
  if (!store::LoadWorkfile(dir, "Newfile", onDisk)) return -1;
  return onDisk.CardCount;
}

std::string Journal(const std::filesystem::path& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().starts_with("Journal-"))
      return store::ReadWholeFile(entry.path()).value_or("");
  return {};
}

TEST(DisplayLoss, AStationThatLosesItsXServerWhileProgrammingRecordsTheCardAndSaysSo) {
  const testing::TempDir scratch;
  const auto work = scratch.Path() / "work";
  const auto runtime = scratch.Path() / "runtime";
  std::filesystem::create_directory(runtime);
  std::filesystem::permissions(runtime, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::replace);

  // An X server of its own, on a display number that it picks and writes into our pipe.
  int displayPipe[2];
  ASSERT_EQ(::pipe2(displayPipe, O_CLOEXEC), 0);
  Process xserver({"Xvfb", "-displayfd", std::to_string(Process::kPassedFd), "-nolisten", "tcp",
                   "-screen", "0", "1024x768x24"},
                  EnvironmentWith({}), scratch.Path() / "xvfb.log", displayPipe[1]);
  ::close(displayPipe[1]);
  std::string display;
  const auto started = Clock::now() + std::chrono::seconds(60);
  while (display.find('\n') == std::string::npos && ReadSome(displayPipe[0], display, started)) {
  }
  ::close(displayPipe[0]);
  ASSERT_TRUE(xserver.Started()) << "Xvfb is missing: scripts/setup installs it";
  ASSERT_NE(display.find('\n'), std::string::npos) << "Xvfb did not start:\n" << xserver.Errors();
  display.pop_back();

  // libxkbcommon-x11 hands strndup a buffer with no NUL inside the length it gives,
  // which AddressSanitizer's strict string checks take for an overflow: the station
  // runs with every other check the tests run with.
  const char* sanitizer = std::getenv("ASAN_OPTIONS");
  const std::string asanOptions =
      "ASAN_OPTIONS=" + std::string(sanitizer != nullptr ? sanitizer : "") +
      ":strict_string_checks=0";
  Process station({KEYBURN_LOST_DISPLAY_STATION, work.string()},
                  EnvironmentWith({"DISPLAY=:" + display, "QT_QPA_PLATFORM=xcb",
                                   "XDG_RUNTIME_DIR=" + runtime.string(), asanOptions}),
                  scratch.Path() / "station.log");
  ASSERT_TRUE(station.ReadUntil("programming\n", std::chrono::seconds(120)))
      << "the station did not begin to program a card:\n"
      << station.Errors();

  // The X server ends while the programmer works on the card.
  xserver.Signal(SIGTERM);
  const int status = station.WaitForExit(std::chrono::seconds(60));
  const std::string errors = station.Errors();
  ASSERT_NE(status, -1) << "the station did not end:\n" << errors;
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status << ":\n" << errors;
  EXPECT_EQ(WEXITSTATUS(status), app::kDisplayLostStatus) << errors;
  EXPECT_THAT(errors, HasSubstr("The X11 connection broke"));
  EXPECT_THAT(errors, HasSubstr("\nkeyburn: the display was lost; Keyburn "));
  // The card is recorded and read back, the settings are written.
  EXPECT_EQ(CardsOnDisk(work), 1);
  EXPECT_THAT(Journal(work), HasSubstr(",program,ok,match,"));
  EXPECT_TRUE(std::filesystem::exists(work / "Settings.txt"));
}

}  // namespace
}  // namespace kb::gui
