#pragma once
// The serial link to the programmer: opens the chosen port, fixes its line
// settings, moves frames between the frame buffer and the port, drives RTS, checks
// the modem-status inputs and closes the port. It knows no protocol.
//
// Every operation reports whether it succeeded. A failing operating-system call
// writes its message through showMessage before the operation returns: the call's
// name in double quotes, a blank and "Error" (for example "ReadFile" Error). The
// caller then takes its own failure path. Nothing waits: reads return at once with
// what has arrived.
//
// The link is either closed or holds one open port. Reads, writes and line checks
// on a closed link fail with their messages without touching the device; RaiseRts
// and DropRts on a closed link fail silently; ClosePort on a closed link does
// nothing.

#include <functional>
#include <string>

#include "programmer/FrameBuffer.h"
#include "programmer/SerialDevice.h"

namespace kb::programmer {

// The messages of the failing calls, character for character.
namespace link_message {
inline constexpr const char* kCreateFile = "\"CreateFile\" Error";
inline constexpr const char* kGetCommState = "\"GetCommState\" Error";
inline constexpr const char* kSetCommState = "\"SetCommState\" Error";
inline constexpr const char* kSetCommTimeouts = "\"SetCommTimeOuts\" Error";
inline constexpr const char* kReadFile = "\"ReadFile\" Error";
inline constexpr const char* kWriteFile = "\"WriteFile\" Error";
inline constexpr const char* kGetCommModemStatus = "\"GetCommModemStatus\" Error";
}  // namespace link_message

// The settings the programmer needs: 9600 baud, 8 data bits, no parity, one stop
// bit, DTR and RTS on, no flow control.
inline constexpr LineSettings kProgrammerLineSettings{};

struct TransferResult {
  bool ok = false;  // the system call succeeded
  int count = 0;    // bytes read or written (0..n)
};

struct LineCheck {
  bool ok = false;      // the modem status could be read
  bool active = false;  // at least one of CTS, DSR, RING, DCD is on
};

class SerialLink {
 public:
  SerialLink(SerialDevice& device, std::function<void(const std::string&)> showMessage);

  // Opens port 1..16. A link that is still open is closed first (RTS unchanged),
  // so a handle is never reused. Failed writes "CreateFile" Error; Unavailable
  // (missing or busy port) writes nothing.
  OpenResult OpenPort(int port);

  // Reads the line settings, sets kProgrammerLineSettings over them, writes them
  // back and makes reads return at once. Stops at the first failing step with its
  // message ("GetCommState", "SetCommState" or "SetCommTimeOuts" Error).
  bool ConfigurePort();

  // One read of up to n bytes into bytes from..from+n-1 of the frame buffer (clamped to
  // the buffer). Success with a count below n is normal: it is what has arrived.
  // Failure (also on a closed link) writes "ReadFile" Error.
  TransferResult ReadBytes(FrameBuffer& frame, int n, int from = 1);

  // One write of bytes 1..n of the frame buffer (n clamped to 0..131). Failure
  // (also on a closed link) writes "WriteFile" Error.
  TransferResult WriteBytes(const FrameBuffer& frame, int n);

  bool RaiseRts();
  bool DropRts();

  // Reads the modem-status inputs: active when any of the four is on. A failing
  // read (also on a closed link) writes "GetCommModemStatus" Error; it never
  // counts as idle.
  LineCheck CheckLines();

  // Closes an open link, clearing RTS first when asked. On a closed link: nothing.
  void ClosePort(bool dropRts);

  [[nodiscard]] bool IsOpen() const { return open_; }
  // The port the link was opened on, 0 while closed.
  [[nodiscard]] int Port() const { return open_ ? port_ : 0; }

 private:
  void Show(const char* message) const;

  SerialDevice& device_;
  std::function<void(const std::string&)> showMessage_;
  bool open_ = false;
  int port_ = 0;
};

}  // namespace kb::programmer
