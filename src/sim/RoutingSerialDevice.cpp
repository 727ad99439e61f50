/*
 * Forwards serial calls to one of two devices, chosen by port number when a port is opened. A
 * successful open sets the active device, the later calls go through it, and closing clears it.
 * The device last tried is kept separately, so a failed open can still be explained afterwards.
 * Both devices are held by reference and must outlive this object.
 */
#include "sim/RoutingSerialDevice.h"

namespace kb::sim {

namespace {

using programmer::SerialError;
using programmer::SerialResult;
using programmer::SerialStatus;

}  // namespace

RoutingSerialDevice::RoutingSerialDevice(int simulatedPort, programmer::SerialDevice& simulated,
                                         programmer::SerialDevice& system)
    : simulatedPort_(simulatedPort), simulated_(simulated), system_(system) {}

// Releases a port still open; this uses the active device, so that device must still exist here.
RoutingSerialDevice::~RoutingSerialDevice() { Close(); }

programmer::OpenResult RoutingSerialDevice::Open(int port) {
  // A second open without a close is refused before either pointer changes, so the port in use
  // stays active.
  if (IsOpen()) return programmer::OpenResult::Failed;
  programmer::SerialDevice& target = port == simulatedPort_ ? simulated_ : system_;
  // Noted before the attempt, since a failure leaves no active device to ask for its reason.
  lastOpened_ = &target;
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

// Chosen by the port asked about, not by the open one, so names can be had while nothing is open.
std::string RoutingSerialDevice::DeviceName(int port) const {
  return port == simulatedPort_ ? simulated_.DeviceName(port) : system_.DeviceName(port);
}

std::string RoutingSerialDevice::LastOpenFailure() const {
  return lastOpened_ != nullptr ? lastOpened_->LastOpenFailure() : std::string();
}

// With nothing open this does nothing, so closing twice is harmless.
void RoutingSerialDevice::Close() {
  if (!active_) return;
  active_->Close();
  active_ = nullptr;
}

}  // namespace kb::sim
