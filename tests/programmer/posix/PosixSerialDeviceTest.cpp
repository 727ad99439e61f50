// The POSIX port on a pseudo-terminal pair: the device opens the slave through
// KEYBURN_COM<n>, the test plays the far end on the master. A pty has no modem
// lines, so only reads, writes, settings, locking and the no-modem-lines rule are
// checked here; the line-check logic is tested behind the interface.
#ifndef _WIN32

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "programmer/SerialLink.h"
#include "programmer/posix/PosixSerialDevice.h"

namespace kb::programmer {
namespace {

// Ports 9 to 16 are never offered in the window; the tests use them so that no
// default path (/dev/ttyS8...) is ever opened by accident: every test points its
// port somewhere first.
constexpr int kTestPort = 11;

// Sets an environment variable for the life of the object, then restores it.
class ScopedEnv {
 public:
  ScopedEnv(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) old_ = old;
    ::setenv(name_.c_str(), value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

std::string PortVariable(int port) { return "KEYBURN_COM" + std::to_string(port); }

// Waits until fd has at least n bytes queued. Data crosses a pty asynchronously;
// poll() returns as soon as some is there. The loop limit only guards against a
// hang: a healthy pty delivers on the first or second round.
bool WaitForQueued(int fd, int n) {
  for (int round = 0; round < 10000; ++round) {
    int queued = 0;
    if (::ioctl(fd, FIONREAD, &queued) == 0 && queued >= n) return true;
    pollfd waiter{fd, POLLIN, 0};
    (void)::poll(&waiter, 1, 10);
  }
  return false;
}

class PtyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[256] = {};
    ASSERT_EQ(::openpty(&master_, &slave_, name, nullptr, nullptr), 0);
    slavePath_ = name;
    env_.emplace(PortVariable(kTestPort), slavePath_);
  }
  void TearDown() override {
    device_.Close();
    env_.reset();
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
  }

  void OpenAndConfigure() {
    ASSERT_EQ(link_.OpenPort(kTestPort), OpenResult::Opened);
    ASSERT_TRUE(link_.ConfigurePort());
  }
  void FarEndSends(const std::vector<std::uint8_t>& bytes) {
    ASSERT_EQ(::write(master_, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ASSERT_TRUE(WaitForQueued(slave_, static_cast<int>(bytes.size())));
  }
  std::vector<std::uint8_t> FarEndReceives(int n) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n));
    EXPECT_TRUE(WaitForQueued(master_, n));
    const ssize_t got = ::read(master_, bytes.data(), bytes.size());
    bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
    return bytes;
  }
  std::vector<std::uint8_t> Read(int n) {
    const TransferResult read = link_.ReadBytes(frame_, n);
    EXPECT_TRUE(read.ok);
    const auto span = frame_.First(read.count);
    return {span.begin(), span.end()};
  }

  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
  std::optional<ScopedEnv> env_;
  PosixSerialDevice device_;
  std::vector<std::string> messages_;
  SerialLink link_{device_, [this](const std::string& m) { messages_.push_back(m); }};
  FrameBuffer frame_;
};

TEST_F(PtyTest, ReadsReturnWhatHasArrivedAndLeaveTheRestQueued) {
  OpenAndConfigure();
  EXPECT_EQ(Read(1), std::vector<std::uint8_t>{}) << "nothing arrived: success with 0";

  std::vector<std::uint8_t> twenty;
  for (std::uint8_t i = 0; i < 20; ++i) twenty.push_back(static_cast<std::uint8_t>(0x40 + i));
  FarEndSends(twenty);
  EXPECT_EQ(Read(34), twenty) << "a short read returns the 20 that arrived";
  EXPECT_EQ(Read(34), std::vector<std::uint8_t>{});

  FarEndSends({'Y', 'Z', 'Q'});
  EXPECT_EQ(Read(1), std::vector<std::uint8_t>{'Y'});
  EXPECT_EQ(Read(5), (std::vector<std::uint8_t>{'Z', 'Q'})) << "extra bytes wait for the next read";
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PtyTest, BytesPassUnchangedBothWays) {
  OpenAndConfigure();
  // Carriage return, line feed, ^C, ^D, XON, XOFF, NUL, 0xFF and the top bit: a
  // port not in raw mode would translate, swallow or act on some of them.
  const std::vector<std::uint8_t> awkward{0x0D, 0x0A, 0x03, 0x04, 0x11,
                                          0x13, 0x00, 0xFF, 0x80, 0x7F};
  FarEndSends(awkward);
  EXPECT_EQ(Read(FrameBuffer::kSize), awkward);

  frame_.Assign(awkward);
  const TransferResult written = link_.WriteBytes(frame_, static_cast<int>(awkward.size()));
  EXPECT_TRUE(written.ok);
  EXPECT_EQ(written.count, static_cast<int>(awkward.size()));
  EXPECT_EQ(FarEndReceives(static_cast<int>(awkward.size())), awkward);
}

TEST_F(PtyTest, ConfigureSetsRaw9600EightNoneOneWithoutHandshakeAndImmediateReads) {
  OpenAndConfigure();
  termios tio{};
  ASSERT_EQ(::tcgetattr(slave_, &tio), 0);
  EXPECT_EQ(::cfgetospeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(::cfgetispeed(&tio), static_cast<speed_t>(B9600));
  EXPECT_EQ(tio.c_cflag & CSIZE, static_cast<tcflag_t>(CS8));
  EXPECT_EQ(tio.c_cflag & (PARENB | CSTOPB | CRTSCTS), 0u);
  EXPECT_EQ(tio.c_cflag & (CLOCAL | CREAD), static_cast<tcflag_t>(CLOCAL | CREAD));
  EXPECT_EQ(tio.c_iflag & (IXON | IXOFF | ICRNL | ISTRIP), 0u);
  EXPECT_EQ(tio.c_lflag & (ICANON | ECHO | ISIG), 0u);
  EXPECT_EQ(tio.c_oflag & OPOST, 0u);
  EXPECT_EQ(tio.c_cc[VMIN], 0);
  EXPECT_EQ(tio.c_cc[VTIME], 0);

  const auto settings = device_.GetLineSettings();
  ASSERT_TRUE(settings.ok);
  EXPECT_EQ(settings.value, kProgrammerLineSettings);
}

TEST_F(PtyTest, ClosingPutsBackTheTerminalSettingsItFound) {
  // A terminal as a person uses it: cooked, echoing, at 38400 baud.
  termios before{};
  ASSERT_EQ(::tcgetattr(slave_, &before), 0);
  before.c_lflag |= ICANON | ECHO | ISIG;
  before.c_oflag |= OPOST;
  ASSERT_EQ(::cfsetspeed(&before, B38400), 0);
  ASSERT_EQ(::tcsetattr(slave_, TCSANOW, &before), 0);

  OpenAndConfigure();
  termios during{};
  ASSERT_EQ(::tcgetattr(slave_, &during), 0);
  ASSERT_EQ(during.c_lflag & ECHO, 0u) << "the programmer's settings are raw";

  link_.ClosePort(true);
  termios after{};
  ASSERT_EQ(::tcgetattr(slave_, &after), 0);
  EXPECT_EQ(after.c_lflag & (ICANON | ECHO | ISIG), static_cast<tcflag_t>(ICANON | ECHO | ISIG));
  EXPECT_EQ(after.c_oflag & OPOST, static_cast<tcflag_t>(OPOST));
  EXPECT_EQ(::cfgetospeed(&after), static_cast<speed_t>(B38400));
}

TEST_F(PtyTest, APseudoTerminalHasNoModemLinesAndReadsIdle) {
  OpenAndConfigure();
  const LineCheck check = link_.CheckLines();
  EXPECT_TRUE(check.ok);
  EXPECT_FALSE(check.active);
  EXPECT_TRUE(link_.DropRts());
  EXPECT_TRUE(link_.RaiseRts());
  EXPECT_FALSE(device_.HasModemLines());
  EXPECT_TRUE(messages_.empty());
}

TEST_F(PtyTest, AHeldPortIsUnavailableUntilItsHolderLetsGo) {
  OpenAndConfigure();
  PosixSerialDevice second;
  std::vector<std::string> shown;
  SerialLink other(second, [&](const std::string& m) { shown.push_back(m); });
  EXPECT_EQ(other.OpenPort(kTestPort), OpenResult::Unavailable);
  EXPECT_EQ(second.LastOpenError(), EWOULDBLOCK);
  EXPECT_TRUE(shown.empty()) << "a busy port is no system failure";

  link_.ClosePort(false);
  EXPECT_EQ(other.OpenPort(kTestPort), OpenResult::Opened);
  other.ClosePort(false);
}

TEST_F(PtyTest, AMissingPortIsUnavailableAndAnUnopenablePathFailed) {
  const std::string missing =
      (std::filesystem::temp_directory_path() / "keyburn-no-such-port").string();
  std::filesystem::remove(missing);
  {
    ScopedEnv port(PortVariable(kTestPort), missing);
    EXPECT_EQ(link_.OpenPort(kTestPort), OpenResult::Unavailable);
    EXPECT_EQ(device_.LastOpenError(), ENOENT);
    EXPECT_TRUE(messages_.empty());
  }
  {
    // A directory cannot be opened for writing (EISDIR): neither missing nor busy.
    ScopedEnv port(PortVariable(kTestPort), std::filesystem::temp_directory_path().string());
    EXPECT_EQ(link_.OpenPort(kTestPort), OpenResult::Failed);
    EXPECT_EQ(device_.LastOpenError(), EISDIR);
    EXPECT_EQ(messages_, std::vector<std::string>{"\"CreateFile\" Error"});
  }
  EXPECT_EQ(link_.OpenPort(0), OpenResult::Unavailable);
  EXPECT_EQ(link_.OpenPort(17), OpenResult::Unavailable);
}

TEST_F(PtyTest, AfterCloseWritesAndReadsFail) {
  OpenAndConfigure();
  link_.ClosePort(true);
  EXPECT_FALSE(device_.IsOpen());
  EXPECT_FALSE(link_.WriteBytes(frame_, 1).ok);
  EXPECT_FALSE(link_.ReadBytes(frame_, 1).ok);
  EXPECT_EQ(messages_, (std::vector<std::string>{"\"WriteFile\" Error", "\"ReadFile\" Error"}));
  // The device refuses on its own too, without a handle.
  EXPECT_EQ(device_.Write(frame_.First(1)).error, SerialError::NotOpen);
}

TEST(PosixPortPath, TheEnvironmentOverridesThePortMapWhichOverridesTheDefaultTtySPath) {
  const PortMap devices{{3, "/dev/serial/by-id/usb-adapter"}, {5, "/dev/ttyACM0"}};
  {
    ScopedEnv port(PortVariable(3), "/dev/ttyUSB0");
    EXPECT_EQ(PosixPortPath(3), "/dev/ttyUSB0");
    EXPECT_EQ(PosixPortPath(3, devices), "/dev/ttyUSB0");
  }
  {
    ScopedEnv port(PortVariable(3), "");
    EXPECT_EQ(PosixPortPath(3), "/dev/ttyS2") << "an empty variable counts as unset";
    EXPECT_EQ(PosixPortPath(3, devices), "/dev/serial/by-id/usb-adapter");
  }
  {
    ScopedEnv port(PortVariable(16), "");
    EXPECT_EQ(PosixPortPath(16), "/dev/ttyS15");
    EXPECT_EQ(PosixPortPath(16, devices), "/dev/ttyS15");
  }
  EXPECT_EQ(PosixPortPath(0), "");
  EXPECT_EQ(PosixPortPath(17), "");
}

TEST(PosixSerialDevice, NamesTheDeviceOfEachPortAndWhyTheLastOpenFailed) {
  ScopedEnv port(PortVariable(kTestPort), "");
  const std::string missing = "/nonexistent-keyburn-test/ttyUSB7";
  PosixSerialDevice device({{kTestPort, missing}});
  EXPECT_EQ(device.DeviceName(kTestPort), missing);
  EXPECT_EQ(device.LastOpenFailure(), "");
  EXPECT_EQ(device.Open(kTestPort), OpenResult::Unavailable);
  EXPECT_EQ(device.LastOpenFailure(), std::strerror(ENOENT));
}

}  // namespace
}  // namespace kb::programmer

#endif  // _WIN32
