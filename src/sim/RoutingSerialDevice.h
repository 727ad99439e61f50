#pragma once
// A port handle that puts the simulated programmer on one port number and leaves
// every other port to the system: `keyburn --simulate[=COMn]` gives the run this
// device, so the operator can pick the simulator (COM2 unless told otherwise) or a
// real port in the same port box.
//
// Open(port) opens the simulated port's device when port is the simulated one and
// the system's device otherwise; every later call goes to the device that was
// opened, until Close. While nothing is open every call fails with NotOpen.

#include <string>

#include "programmer/SerialDevice.h"

namespace kb::sim {

class RoutingSerialDevice final : public programmer::SerialDevice {
 public:
  RoutingSerialDevice(int simulatedPort, programmer::SerialDevice& simulated,
                      programmer::SerialDevice& system);
  ~RoutingSerialDevice() override;
  RoutingSerialDevice(const RoutingSerialDevice&) = delete;
  RoutingSerialDevice& operator=(const RoutingSerialDevice&) = delete;

  programmer::OpenResult Open(int port) override;
  [[nodiscard]] bool IsOpen() const override { return active_ != nullptr; }
  programmer::SerialResult<programmer::LineSettings> GetLineSettings() override;
  programmer::SerialStatus SetLineSettings(const programmer::LineSettings& settings) override;
  programmer::SerialStatus SetImmediateReadTimeouts() override;
  programmer::SerialResult<int> Read(std::span<std::uint8_t> buffer) override;
  programmer::SerialResult<int> Write(std::span<const std::uint8_t> bytes) override;
  programmer::SerialStatus SetRts(bool on) override;
  programmer::SerialResult<programmer::ModemStatus> GetModemStatus() override;
  void Close() override;
  [[nodiscard]] std::string DeviceName(int port) const override;
  [[nodiscard]] std::string LastOpenFailure() const override;

  [[nodiscard]] int SimulatedPort() const { return simulatedPort_; }
  // Whether the open port is the simulated one.
  [[nodiscard]] bool SimulatedOpen() const { return active_ == &simulated_; }

 private:
  int simulatedPort_;
  programmer::SerialDevice& simulated_;
  programmer::SerialDevice& system_;
  programmer::SerialDevice* active_ = nullptr;
  programmer::SerialDevice* lastOpened_ = nullptr;  // the device of the last Open
};

}  // namespace kb::sim
