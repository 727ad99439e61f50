#pragma once
// The serial port backend of the system the program was built for: termios on
// Linux and other POSIX systems, the Windows communications calls on Windows. The
// build compiles exactly one of them, so callers need no platform test.

#include <memory>

#include "programmer/PortMap.h"
#include "programmer/SerialDevice.h"

namespace kb::programmer {

// A new, closed port handle of the system's own kind. devices (the port map file)
// points port numbers at other devices where the system names its ports by path
// (POSIX); Windows names its ports COMn itself and leaves the map aside.
[[nodiscard]] std::unique_ptr<SerialDevice> MakeSystemSerialDevice(const PortMap& devices = {});

}  // namespace kb::programmer
