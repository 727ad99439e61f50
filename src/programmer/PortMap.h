#pragma once
// The port map file: which device each port number opens, for an operator who
// cannot set environment variables (Keyburn started from the desktop menu). It is
// read once at start from the working directory. One port a line:
//
//   # a comment
//   COM3 /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10KZ0AB-if00-port0
//   COM4 /dev/ttyACM0
//
// The port name is COM1..COM16 (as ParsePortName takes it), then blanks, then the
// device's absolute path (the rest of the line, so a path may hold blanks). Blank
// lines and lines starting with # are skipped; a CR before the line end is dropped.
// A line that does not parse, or a second line for the same port, is ignored and
// reported (the texts the operator sees are the window's, in its language); the other
// lines still apply.

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kb::programmer {

inline constexpr const char* kPortMapFileName = "Ports.txt";

// Port number -> device path.
using PortMap = std::map<int, std::string>;

// Why a line was ignored.
enum class PortMapProblem {
  NotAPortName,  // the line does not start with COM1..COM16
  NoDevice,      // nothing after the port name
  NotAbsolute,   // the device is not an absolute path
  GivenTwice,    // the port was given on an earlier line
};

struct PortMapLineError {
  int line = 0;      // 1-based
  std::string text;  // the line as written
  PortMapProblem problem = PortMapProblem::NotAPortName;
  int port = 0;  // the port, for GivenTwice
};

// Why the file as a whole was not read.
enum class PortMapReadError {
  None,
  NotAFile,    // a folder or a device
  Unreadable,  // the system refused (systemReason says why, when it did)
  TooLarge,    // larger than any port map
};

struct PortMapFile {
  PortMap devices;
  std::vector<PortMapLineError> ignored;
  PortMapReadError readError = PortMapReadError::None;
  std::string systemReason;  // the system's own words for an Unreadable file, if any

  // Nothing to tell the operator.
  [[nodiscard]] bool Clean() const {
    return ignored.empty() && readError == PortMapReadError::None;
  }
};

[[nodiscard]] PortMapFile ParsePortMap(std::string_view text);

// Reads kPortMapFileName in dir. A missing file is an empty map, not an error.
[[nodiscard]] PortMapFile ReadPortMapFile(const std::filesystem::path& dir);

}  // namespace kb::programmer
