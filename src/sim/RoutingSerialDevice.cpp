#include "sim/RoutingSerialDevice.h"

#include <cctype>

namespace kb::sim {

namespace {

using programmer::SerialError;
using programmer::SerialResult;
using programmer::SerialStatus;

constexpr std::string_view kOption = "--simulate";

bool StartsWithComIgnoringCase(std::string_view text) {
  return text.size() >= 3 && std::toupper(static_cast<unsigned char>(text[0])) == 'C' &&
         std::toupper(static_cast<unsigned char>(text[1])) == 'O' &&
         std::toupper(static_cast<unsigned char>(text[2])) == 'M';
}

}  // namespace

SimulateArgument ParseSimulateArgument(std::string_view argument) {
  if (!argument.starts_with(kOption)) return {};
  std::string_view rest = argument.substr(kOption.size());
  if (rest.empty()) return {true, true, kDefaultSimulatedPort};
  if (rest.front() != '=') return {};  // some other option, such as --simulated
  rest.remove_prefix(1);
  if (StartsWithComIgnoringCase(rest)) rest.remove_prefix(3);
  if (rest.empty() || rest.size() > 2) return {true, false, 0};
  int port = 0;
  for (const char c : rest) {
    if (c < '0' || c > '9') return {true, false, 0};
    port = port * 10 + (c - '0');
  }
  if (port < 1 || port > 16) return {true, false, 0};
  return {true, true, port};
}

RoutingSerialDevice::RoutingSerialDevice(int simulatedPort, programmer::SerialDevice& simulated,
                                         programmer::SerialDevice& system)
    : simulatedPort_(simulatedPort), simulated_(simulated), system_(system) {}

RoutingSerialDevice::~RoutingSerialDevice() { Close(); }

programmer::OpenResult RoutingSerialDevice::Open(int port) {
  if (IsOpen()) return programmer::OpenResult::Failed;
  programmer::SerialDevice& target = port == simulatedPort_ ? simulated_ : system_;
  const programmer::OpenResult result = target.Open(port);
  if (result == programmer::OpenResult::Opened) active_ = &target;
  return result;
}

SerialResult<programmer::LineSettings> RoutingSerialDevice::GetLineSettings() {
  if (!active_) return SerialResult<programmer::LineSettings>::Failure(SerialError::NotOpen);
  return active_->GetLineSettings();
}

SerialStatus RoutingSerialDevice::SetLineSettings(const programmer::LineSettings& settings) {
  if (!active_) return SerialStatus::Failure(SerialError::NotOpen);
  return active_->SetLineSettings(settings);
}

SerialStatus RoutingSerialDevice::SetImmediateReadTimeouts() {
  if (!active_) return SerialStatus::Failure(SerialError::NotOpen);
  return active_->SetImmediateReadTimeouts();
}

SerialResult<int> RoutingSerialDevice::Read(std::span<std::uint8_t> buffer) {
  if (!active_) return SerialResult<int>::Failure(SerialError::NotOpen);
  return active_->Read(buffer);
}

SerialResult<int> RoutingSerialDevice::Write(std::span<const std::uint8_t> bytes) {
  if (!active_) return SerialResult<int>::Failure(SerialError::NotOpen);
  return active_->Write(bytes);
}

SerialStatus RoutingSerialDevice::SetRts(bool on) {
  if (!active_) return SerialStatus::Failure(SerialError::NotOpen);
  return active_->SetRts(on);
}

SerialResult<programmer::ModemStatus> RoutingSerialDevice::GetModemStatus() {
  if (!active_) return SerialResult<programmer::ModemStatus>::Failure(SerialError::NotOpen);
  return active_->GetModemStatus();
}

void RoutingSerialDevice::Close() {
  if (!active_) return;
  active_->Close();
  active_ = nullptr;
}

}  // namespace kb::sim
