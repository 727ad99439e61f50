#pragma once
// The one interface to a serial port. The serial link talks to the programmer only
// through it; the operating-system backends (posix/, win32/) and the simulated
// programmer (sim/) are its peers.
//
// Contract shared by every implementation:
// - One object is one port handle: at most one port is open on it at a time.
//   Every operation other than Open, IsOpen and Close fails with NotOpen while no
//   port is open, and then touches nothing.
// - Reads never wait. After SetImmediateReadTimeouts a read returns at once with the
//   bytes already in the driver's input queue, up to the count asked for, possibly
//   none. Bytes beyond that count stay queued for the next read; nothing ever
//   purges the queues.
// - Writes wait until the driver has taken all the bytes (not until they are on the
//   wire) and report how many it took.
// - Every call returns its outcome; nothing throws. A failing call leaves the port
//   open; only Close closes it.
// - Thread safety: none. All calls come from the one user-interface thread.

#include <cstdint>
#include <span>
#include <string>
#include <utility>

namespace kb::programmer {

// How an open ends. Unavailable: the port does not exist, or another program holds
// it (the operator can pick another port). Failed: any other refusal by the system.
enum class OpenResult { Opened, Unavailable, Failed };

// Why a call other than Open failed.
enum class SerialError {
  NotOpen,      // no port is open on this handle; nothing was touched
  Unsupported,  // the port cannot take the asked setting (for example the baud rate)
  System,       // the operating system refused the call (see SerialStatus::systemCode)
};

// The outcome of a call that gives no value.
struct [[nodiscard]] SerialStatus {
  bool ok = true;
  SerialError error = SerialError::System;  // meaningful only when !ok
  int systemCode = 0;                       // errno or GetLastError() of a System error

  static SerialStatus Success() { return {}; }
  static SerialStatus Failure(SerialError why, int code = 0) { return {false, why, code}; }
  explicit operator bool() const { return ok; }
};

// The outcome of a call that gives a value: value is meaningful only when ok.
template <typename T>
struct [[nodiscard]] SerialResult {
  bool ok = true;
  T value{};
  SerialError error = SerialError::System;
  int systemCode = 0;

  static SerialResult Success(T v) { return {true, std::move(v), SerialError::System, 0}; }
  static SerialResult Failure(SerialError why, int code = 0) { return {false, T{}, why, code}; }
  static SerialResult Failure(const SerialStatus& status) {
    return Failure(status.error, status.systemCode);
  }
  explicit operator bool() const { return ok; }
};

enum class Parity { None, Odd, Even };
enum class StopBits { One, Two };

// The line settings a port can be given. Every backend sends raw 8-bit data: no
// end-of-file or error characters, no newline translation, no echo.
struct LineSettings {
  int baudRate = 9600;
  int dataBits = 8;
  Parity parity = Parity::None;
  StopBits stopBits = StopBits::One;
  bool dtrOn = true;         // DTR on while the port is open
  bool rtsOn = true;         // RTS on while the port is open
  bool flowControl = false;  // hardware (RTS/CTS, DSR) or software (XON/XOFF) handshake
  friend bool operator==(const LineSettings&, const LineSettings&) = default;
};

// The four modem-status inputs, as bits of ModemStatus::bits.
inline constexpr std::uint8_t kModemCts = 0x10;
inline constexpr std::uint8_t kModemDsr = 0x20;
inline constexpr std::uint8_t kModemRing = 0x40;
inline constexpr std::uint8_t kModemDcd = 0x80;  // receive line signal detect (RLSD)
inline constexpr std::uint8_t kModemAllInputs = kModemCts | kModemDsr | kModemRing | kModemDcd;

struct ModemStatus {
  std::uint8_t bits = 0;  // only kModem* bits are ever set
  [[nodiscard]] bool AnyActive() const { return (bits & kModemAllInputs) != 0; }
  friend bool operator==(const ModemStatus&, const ModemStatus&) = default;
};

class SerialDevice {
 public:
  virtual ~SerialDevice() = default;

  // Opens port 1..16 (COM1..COM16) for exclusive reading and writing. A port
  // number outside 1..16 names no port: Unavailable. Calling Open while a port is
  // open on this handle gives Failed and leaves that port open.
  virtual OpenResult Open(int port) = 0;
  [[nodiscard]] virtual bool IsOpen() const = 0;

  // The port's current line settings as the driver reports them.
  virtual SerialResult<LineSettings> GetLineSettings() = 0;
  // Applies the given settings; anything they do not name keeps its value.
  virtual SerialStatus SetLineSettings(const LineSettings& settings) = 0;
  // Reads from now on return at once with what has arrived; writes have no limit.
  virtual SerialStatus SetImmediateReadTimeouts() = 0;

  // One read of up to buffer.size() bytes into buffer, from its start. Gives the
  // count read, 0 when nothing has arrived.
  virtual SerialResult<int> Read(std::span<std::uint8_t> buffer) = 0;
  // One write of all of bytes. Gives the count the driver took.
  virtual SerialResult<int> Write(std::span<const std::uint8_t> bytes) = 0;

  // Sets (on) or clears (off) the RTS output.
  virtual SerialStatus SetRts(bool on) = 0;
  // Reads the four modem-status inputs.
  virtual SerialResult<ModemStatus> GetModemStatus() = 0;

  // Closes the port if one is open; otherwise does nothing. Never fails.
  virtual void Close() = 0;

  // For the operator: the device that port n opens (such as /dev/ttyUSB0), and why
  // the last open failed (the system's text), each empty when there is nothing to say.
  [[nodiscard]] virtual std::string DeviceName(int /*port*/) const { return {}; }
  [[nodiscard]] virtual std::string LastOpenFailure() const { return {}; }
};

}  // namespace kb::programmer
