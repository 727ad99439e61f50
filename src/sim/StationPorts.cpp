#include "sim/StationPorts.h"

#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedSerialDevice.h"

namespace kb::sim {

StationPorts::StationPorts(controls::Clock& clock, const programmer::PortMap& devices,
                           int simulatedPort)
    : system_(programmer::MakeSystemSerialDevice(devices)), device_(system_.get()) {
  if (simulatedPort == 0) return;
  simulator_ = std::make_unique<SimulatedProgrammer>(clock);
  simulator_->InsertBlankCard();
  simulatedPort_ = std::make_unique<SimulatedSerialDevice>(*simulator_);
  routed_ = std::make_unique<RoutingSerialDevice>(simulatedPort, *simulatedPort_, *system_);
  device_ = routed_.get();
}

StationPorts::~StationPorts() = default;

}  // namespace kb::sim
