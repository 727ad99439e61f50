#pragma once
// A serial port on Linux and other POSIX systems, through termios and ioctl.
//
// Port n (COMn) is the path in the environment variable KEYBURN_COM<n> when that is
// set and not empty, else the device the port map gives it (PortMap.h), else
// /dev/ttyS<n-1>. The port is opened non-blocking and
// locked with flock(LOCK_EX | LOCK_NB) for exclusive use: a port that is missing,
// refused (permissions), busy, or locked by another program (a second Keyburn, or a
// terminal program that locks its port) is Unavailable; any other refusal is
// Failed.
//
// Line settings are applied in raw mode (no echo, no signals, no newline or
// character translation, no break or parity marking) with CLOCAL and CREAD, VMIN 0
// and VTIME 0. Reads never wait (the port stays non-blocking). A write waits with
// poll() until the driver has taken every byte.
//
// Ports without modem control lines (pseudo-terminals answer the modem ioctls
// with ENOTTY or EINVAL): the four modem-status inputs read as off and setting or
// clearing RTS or DTR succeeds without effect, as though nothing drove those
// wires. HasModemLines() tells which kind of port is open.

#include <termios.h>

#include <string>
#include <utility>

#include "programmer/PortMap.h"
#include "programmer/SerialDevice.h"

namespace kb::programmer {

// The path COMn maps to, as described above; empty for n outside 1..16.
[[nodiscard]] std::string PosixPortPath(int port, const PortMap& devices = {});

class PosixSerialDevice final : public SerialDevice {
 public:
  explicit PosixSerialDevice(PortMap devices = {}) : devices_(std::move(devices)) {}
  ~PosixSerialDevice() override;
  PosixSerialDevice(const PosixSerialDevice&) = delete;
  PosixSerialDevice& operator=(const PosixSerialDevice&) = delete;

  OpenResult Open(int port) override;
  [[nodiscard]] bool IsOpen() const override { return fd_ >= 0; }
  SerialResult<LineSettings> GetLineSettings() override;
  SerialStatus SetLineSettings(const LineSettings& settings) override;
  SerialStatus SetImmediateReadTimeouts() override;
  SerialResult<int> Read(std::span<std::uint8_t> buffer) override;
  SerialResult<int> Write(std::span<const std::uint8_t> bytes) override;
  SerialStatus SetRts(bool on) override;
  SerialResult<ModemStatus> GetModemStatus() override;
  void Close() override;

  [[nodiscard]] std::string DeviceName(int port) const override;
  [[nodiscard]] std::string LastOpenFailure() const override;

  // False once a modem ioctl has shown that the open port has no modem lines.
  [[nodiscard]] bool HasModemLines() const { return hasModemLines_; }
  // errno of the last failed open, 0 after a successful one.
  [[nodiscard]] int LastOpenError() const { return lastOpenError_; }

 private:
  // Sets (on) or clears (off) the given TIOCM_* bits.
  SerialStatus SetModemBits(int bits, bool on);

  PortMap devices_;
  int fd_ = -1;
  bool hasModemLines_ = true;
  bool dtrOn_ = true;  // the levels asked for, reported where no modem lines exist
  bool rtsOn_ = true;
  int lastOpenError_ = 0;
  termios savedSettings_{};  // the terminal's settings before Open changed them
  bool savedSettingsValid_ = false;
};

}  // namespace kb::programmer
