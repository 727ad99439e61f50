#include "programmer/posix/PosixSerialDevice.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "programmer/PortNames.h"
#include "programmer/SystemSerialDevice.h"

namespace kb::programmer {

namespace {

// How long a write may make no progress at all before it gives up. At 9600 baud
// the driver takes bytes about once a millisecond, so this only ends a write to a
// port that has stopped draining.
constexpr int kWriteStallLimitMs = 1000;

struct BaudEntry {
  int rate;
  speed_t code;
};
constexpr std::array<BaudEntry, 12> kBaudRates{{{300, B300},
                                                {600, B600},
                                                {1200, B1200},
                                                {2400, B2400},
                                                {4800, B4800},
                                                {9600, B9600},
                                                {19200, B19200},
                                                {38400, B38400},
                                                {57600, B57600},
                                                {115200, B115200},
                                                {230400, B230400},
                                                {460800, B460800}}};

int BaudRateOf(speed_t code) {
  for (const auto& entry : kBaudRates)
    if (entry.code == code) return entry.rate;
  return 0;
}

bool BaudCodeOf(int rate, speed_t& code) {
  for (const auto& entry : kBaudRates) {
    if (entry.rate == rate) {
      code = entry.code;
      return true;
    }
  }
  return false;
}

// A port that does not exist, that we may not use, or that someone else holds.
bool MeansUnavailable(int error) {
  switch (error) {
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    case ENOENT:
    case EACCES:
    case EBUSY:
    case ENODEV:
    case ENXIO: return true;
    default: return false;
  }
}

// The answer of a tty without modem control lines to the modem ioctls.
bool MeansNoModemLines(int error) { return error == ENOTTY || error == EINVAL; }

SerialStatus SystemFailure() { return SerialStatus::Failure(SerialError::System, errno); }

SerialStatus NotOpen() { return SerialStatus::Failure(SerialError::NotOpen); }

}  // namespace

std::string PosixPortPath(int port, const PortMap& devices) {
  if (port < kFirstPort || port > kLastPort) return {};
  const std::string variable = "KEYBURN_COM" + std::to_string(port);
  if (const char* path = std::getenv(variable.c_str()); path != nullptr && *path != '\0')
    return path;
  if (const auto mapped = devices.find(port); mapped != devices.end()) return mapped->second;
  return "/dev/ttyS" + std::to_string(port - 1);
}

std::unique_ptr<SerialDevice> MakeSystemSerialDevice(const PortMap& devices) {
  return std::make_unique<PosixSerialDevice>(devices);
}

std::string PosixSerialDevice::DeviceName(int port) const { return PosixPortPath(port, devices_); }

std::string PosixSerialDevice::LastOpenFailure() const {
  return lastOpenError_ == 0 ? std::string() : std::strerror(lastOpenError_);
}

PosixSerialDevice::~PosixSerialDevice() { Close(); }

OpenResult PosixSerialDevice::Open(int port) {
  if (IsOpen()) return OpenResult::Failed;
  const std::string path = PosixPortPath(port, devices_);
  if (path.empty()) {
    lastOpenError_ = ENOENT;
    return OpenResult::Unavailable;
  }
  const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    lastOpenError_ = errno;
    return MeansUnavailable(lastOpenError_) ? OpenResult::Unavailable : OpenResult::Failed;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    lastOpenError_ = errno;
    ::close(fd);
    return MeansUnavailable(lastOpenError_) ? OpenResult::Unavailable : OpenResult::Failed;
  }
  // Also refuse later opens by programs that do not lock (ignored by root, and by
  // files that are not terminals).
  (void)::ioctl(fd, TIOCEXCL);
  // The terminal's settings as we found them, put back at Close: a terminal that is
  // left raw at 9600 baud without echo is useless to the next program (or person).
  savedSettingsValid_ = ::tcgetattr(fd, &savedSettings_) == 0;
  fd_ = fd;
  lastOpenError_ = 0;
  hasModemLines_ = true;
  dtrOn_ = true;
  rtsOn_ = true;
  return OpenResult::Opened;
}

SerialResult<LineSettings> PosixSerialDevice::GetLineSettings() {
  if (!IsOpen()) return SerialResult<LineSettings>::Failure(SerialError::NotOpen);
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return SerialResult<LineSettings>::Failure(SystemFailure());

  LineSettings settings;
  settings.baudRate = BaudRateOf(::cfgetospeed(&tio));
  switch (tio.c_cflag & CSIZE) {
    case CS5: settings.dataBits = 5; break;
    case CS6: settings.dataBits = 6; break;
    case CS7: settings.dataBits = 7; break;
    default: settings.dataBits = 8; break;
  }
  settings.parity = (tio.c_cflag & PARENB) == 0   ? Parity::None
                    : (tio.c_cflag & PARODD) != 0 ? Parity::Odd
                                                  : Parity::Even;
  settings.stopBits = (tio.c_cflag & CSTOPB) != 0 ? StopBits::Two : StopBits::One;
  settings.flowControl = (tio.c_cflag & CRTSCTS) != 0 || (tio.c_iflag & (IXON | IXOFF)) != 0;

  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) == 0) {
    settings.dtrOn = (bits & TIOCM_DTR) != 0;
    settings.rtsOn = (bits & TIOCM_RTS) != 0;
  } else if (MeansNoModemLines(errno)) {
    hasModemLines_ = false;
    settings.dtrOn = dtrOn_;
    settings.rtsOn = rtsOn_;
  } else {
    return SerialResult<LineSettings>::Failure(SystemFailure());
  }
  return SerialResult<LineSettings>::Success(settings);
}

SerialStatus PosixSerialDevice::SetLineSettings(const LineSettings& settings) {
  if (!IsOpen()) return NotOpen();
  speed_t speed = B0;
  if (!BaudCodeOf(settings.baudRate, speed) || settings.dataBits < 5 || settings.dataBits > 8)
    return SerialStatus::Failure(SerialError::Unsupported);

  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return SystemFailure();
  // Raw 8-bit transfer: no input translation, break or parity marking, no
  // software handshake, no output processing, no echo, canonical mode or signals.
  tio.c_iflag &= ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL |
                                        IXON | IXOFF | IXANY | INPCK);
  tio.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tio.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
  tio.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
  tio.c_cflag |= static_cast<tcflag_t>(CLOCAL | CREAD);
  switch (settings.dataBits) {
    case 5: tio.c_cflag |= CS5; break;
    case 6: tio.c_cflag |= CS6; break;
    case 7: tio.c_cflag |= CS7; break;
    default: tio.c_cflag |= CS8; break;
  }
  if (settings.parity != Parity::None) tio.c_cflag |= PARENB;
  if (settings.parity == Parity::Odd) tio.c_cflag |= PARODD;
  if (settings.stopBits == StopBits::Two) tio.c_cflag |= CSTOPB;
  if (settings.flowControl) tio.c_cflag |= CRTSCTS;
  if (::cfsetispeed(&tio, speed) != 0 || ::cfsetospeed(&tio, speed) != 0) return SystemFailure();
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return SystemFailure();

  if (const auto status = SetModemBits(TIOCM_DTR, settings.dtrOn); !status) return status;
  return SetModemBits(TIOCM_RTS, settings.rtsOn);
}

SerialStatus PosixSerialDevice::SetImmediateReadTimeouts() {
  if (!IsOpen()) return NotOpen();
  termios tio{};
  if (::tcgetattr(fd_, &tio) != 0) return SystemFailure();
  tio.c_cc[VMIN] = 0;
  tio.c_cc[VTIME] = 0;
  if (::tcsetattr(fd_, TCSANOW, &tio) != 0) return SystemFailure();
  return SerialStatus::Success();
}

SerialResult<int> PosixSerialDevice::Read(std::span<std::uint8_t> buffer) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  if (buffer.empty()) return SerialResult<int>::Success(0);
  for (;;) {
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count >= 0) return SerialResult<int>::Success(static_cast<int>(count));
    if (errno == EINTR) continue;
    if (errno == EAGAIN || errno == EWOULDBLOCK) return SerialResult<int>::Success(0);
    return SerialResult<int>::Failure(SystemFailure());
  }
}

SerialResult<int> PosixSerialDevice::Write(std::span<const std::uint8_t> bytes) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = ::write(fd_, bytes.data() + done, bytes.size() - done);
    if (count > 0) {
      done += static_cast<std::size_t>(count);
      continue;
    }
    if (count < 0 && errno == EINTR) continue;
    if (count < 0 && errno != EAGAIN && errno != EWOULDBLOCK)
      return SerialResult<int>::Failure(SystemFailure());
    // The driver's output queue is full: wait until it takes more.
    pollfd waiter{fd_, POLLOUT, 0};
    const int ready = ::poll(&waiter, 1, kWriteStallLimitMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return SerialResult<int>::Failure(SystemFailure());
    if (ready == 0) return SerialResult<int>::Failure(SerialError::System, ETIMEDOUT);
  }
  return SerialResult<int>::Success(static_cast<int>(done));
}

SerialStatus PosixSerialDevice::SetRts(bool on) {
  if (!IsOpen()) return NotOpen();
  return SetModemBits(TIOCM_RTS, on);
}

SerialStatus PosixSerialDevice::SetModemBits(int bits, bool on) {
  if (::ioctl(fd_, on ? TIOCMBIS : TIOCMBIC, &bits) != 0) {
    if (!MeansNoModemLines(errno)) return SystemFailure();
    hasModemLines_ = false;
  }
  if ((bits & TIOCM_DTR) != 0) dtrOn_ = on;
  if ((bits & TIOCM_RTS) != 0) rtsOn_ = on;
  return SerialStatus::Success();
}

SerialResult<ModemStatus> PosixSerialDevice::GetModemStatus() {
  if (!IsOpen()) return SerialResult<ModemStatus>::Failure(SerialError::NotOpen);
  int bits = 0;
  if (::ioctl(fd_, TIOCMGET, &bits) != 0) {
    if (!MeansNoModemLines(errno)) return SerialResult<ModemStatus>::Failure(SystemFailure());
    hasModemLines_ = false;
    return SerialResult<ModemStatus>::Success(ModemStatus{});
  }
  ModemStatus status;
  if ((bits & TIOCM_CTS) != 0) status.bits |= kModemCts;
  if ((bits & TIOCM_DSR) != 0) status.bits |= kModemDsr;
  if ((bits & TIOCM_RNG) != 0) status.bits |= kModemRing;
  if ((bits & TIOCM_CAR) != 0) status.bits |= kModemDcd;
  return SerialResult<ModemStatus>::Success(status);
}

void PosixSerialDevice::Close() {
  if (!IsOpen()) return;
  if (savedSettingsValid_) (void)::tcsetattr(fd_, TCSANOW, &savedSettings_);
  savedSettingsValid_ = false;
  (void)::ioctl(fd_, TIOCNXCL);
  ::close(fd_);  // also releases the flock
  fd_ = -1;
}

}  // namespace kb::programmer
