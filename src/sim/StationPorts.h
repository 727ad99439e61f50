#pragma once
// The serial ports a station's run opens: the system's ports, pointed at devices by the
// port map, and with `keyburn --simulate[=COMn]` the simulated programmer (a blank card
// inserted) on that one port instead of a real one. Each view's main() makes it once and
// hands Device() to the window model.

#include <memory>

#include "controls/Clock.h"
#include "programmer/PortMap.h"
#include "programmer/SerialDevice.h"
#include "sim/SimulatedProgrammer.h"

namespace kb::sim {

class StationPorts {
 public:
  StationPorts(controls::Clock& clock, const programmer::PortMap& devices, int simulatedPort);
  ~StationPorts();
  StationPorts(const StationPorts&) = delete;
  StationPorts& operator=(const StationPorts&) = delete;

  [[nodiscard]] programmer::SerialDevice& Device() { return *device_; }
  // The simulated programmer; nullptr when every port is a real one.
  [[nodiscard]] SimulatedProgrammer* Simulator() { return simulator_.get(); }

 private:
  std::unique_ptr<programmer::SerialDevice> system_;
  std::unique_ptr<SimulatedProgrammer> simulator_;
  std::unique_ptr<programmer::SerialDevice> simulatedPort_;
  std::unique_ptr<programmer::SerialDevice> routed_;
  programmer::SerialDevice* device_ = nullptr;
};

}  // namespace kb::sim
