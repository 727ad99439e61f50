#pragma once
// What every Keyburn program does before its window: read the command line, enter the
// working directory, run a command that needs no window (--export), and make the serial
// ports (the system's, with the port map, and the simulated programmer on one of them
// when asked). Each view's main() calls these in this order and then builds its window
// on the model; none of it touches a window system.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "controls/Clock.h"
#include "programmer/PortMap.h"
#include "programmer/SerialDevice.h"
#include "sim/SimulatedProgrammer.h"

namespace kb::app {

struct Launch {
  // True: open the window with `command` in `workDir`. False: print `output` and `error`
  // and end with `exitStatus`.
  bool openWindow = false;
  int exitStatus = 0;
  std::string output;  // for standard output
  std::string error;   // for standard error
  CommandLine command;
  std::filesystem::path workDir;
};

// arguments as main() got them (the program's name first); home: the home folder's path
// as the system gives it, for a leading "~" in --workdir. An export runs here, writing
// to standard output and its errors to standard error, and ends the launch with its
// status; a working directory that cannot be made or entered ends it with status 2.
[[nodiscard]] Launch PrepareLaunch(const std::vector<std::string>& arguments,
                                   const std::string& home);

// The serial ports the window's run opens: the system's ports, pointed at devices by the
// port map, and with a simulated port the simulated programmer (a blank card inserted)
// on that port instead of a real one.
class StationPorts {
 public:
  StationPorts(controls::Clock& clock, const programmer::PortMap& devices, int simulatedPort);
  ~StationPorts();
  StationPorts(const StationPorts&) = delete;
  StationPorts& operator=(const StationPorts&) = delete;

  [[nodiscard]] programmer::SerialDevice& Device() { return *device_; }
  // The simulated programmer; nullptr when every port is a real one.
  [[nodiscard]] sim::SimulatedProgrammer* Simulator() { return simulator_.get(); }

 private:
  std::unique_ptr<programmer::SerialDevice> system_;
  std::unique_ptr<sim::SimulatedProgrammer> simulator_;
  std::unique_ptr<programmer::SerialDevice> simulatedPort_;
  std::unique_ptr<programmer::SerialDevice> routed_;
  programmer::SerialDevice* device_ = nullptr;
};

}  // namespace kb::app
