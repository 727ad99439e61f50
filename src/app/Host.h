#pragma once
// What the main window model needs from the world around it: time, sound and the
// working directory. The Qt front end passes the real ones; tests pass a
// VirtualClock, a CountingBeeper and a temporary directory.

#include <filesystem>
#include <functional>

#include "controls/Beeper.h"
#include "controls/Clock.h"

namespace kb::app {

struct Host {
  controls::Clock& clock;
  controls::Beeper& beeper;
  std::filesystem::path workDir;
  // Ends the application (the run's last exit step); the front end quits its loop.
  std::function<void()> terminate;
};

}  // namespace kb::app
