#pragma once
// What the main window model needs from the world around it: time, sound, the
// serial ports and the working directory. The Qt front end passes the real ones;
// tests pass a VirtualClock, a CountingBeeper, the simulated programmer's port and
// a temporary directory.

#include <filesystem>
#include <functional>

#include "controls/Beeper.h"
#include "controls/Clock.h"
#include "line/Registry.h"
#include "line/RegistryLink.h"
#include "programmer/SerialDevice.h"

namespace kb::app {

struct Host {
  controls::Clock& clock;
  controls::Beeper& beeper;
  programmer::SerialDevice& serial;
  std::filesystem::path workDir;
  // Ends the application (the run's last exit step); the front end quits its loop.
  std::function<void()> terminate;
  // Makes the serial registry when [line] names one; empty: the line's registry over
  // ODBC. A simulated line puts its own in-process registry here.
  line::RegistryMaker makeRegistry = {};
  // Makes the link to the registry; empty: a thread of the station's own over the registry
  // above (an in-process registry answers on the window's thread). A simulated line whose
  // registry answers late puts its own link here.
  line::LinkMaker makeLink = {};
};

}  // namespace kb::app
