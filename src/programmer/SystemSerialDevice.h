#pragma once
// The serial port backend of the system the program was built for: termios on
// Linux and other POSIX systems, the Windows communications calls on Windows. The
// build compiles exactly one of them, so callers need no platform test.

#include <memory>

#include "programmer/SerialDevice.h"

namespace kb::programmer {

// A new, closed port handle of the system's own kind.
[[nodiscard]] std::unique_ptr<SerialDevice> MakeSystemSerialDevice();

}  // namespace kb::programmer
