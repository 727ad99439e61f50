#include "sim/SimulatedSerialDevice.h"

#include <algorithm>

namespace kb::sim {

namespace {

using programmer::SerialError;
using programmer::SerialResult;
using programmer::SerialStatus;

// The system error a failing call reports (ERROR_GEN_FAILURE on Windows; any
// non-zero code serves).
constexpr int kSimulatedSystemError = 31;

// Whether the programmer can make out bytes sent with these settings.
bool ProgrammerUnderstands(const programmer::LineSettings& settings) {
  return settings.baudRate == 9600 && settings.dataBits == 8 &&
         settings.parity == programmer::Parity::None &&
         settings.stopBits == programmer::StopBits::One;
}

}  // namespace

SimulatedSerialDevice::SimulatedSerialDevice(SimulatedProgrammer& programmer)
    : programmer_(programmer) {}

SimulatedSerialDevice::~SimulatedSerialDevice() { Close(); }

void SimulatedSerialDevice::SetFailing(SerialCall call, bool failing) {
  if (failing)
    failing_.insert(call);
  else
    failing_.erase(call);
}

void SimulatedSerialDevice::ShowLines() {
  if (IsOpen())
    programmer_.SetHostLines(settings_.dtrOn, settings_.rtsOn);
  else
    programmer_.SetHostLines(false, false);
}

programmer::OpenResult SimulatedSerialDevice::Open(int port) {
  if (IsOpen()) return programmer::OpenResult::Failed;
  if (port < 1 || port > 16) return programmer::OpenResult::Unavailable;
  if (openOutcome_ && *openOutcome_ != programmer::OpenResult::Opened) return *openOutcome_;
  openPort_ = port;
  immediateReads_ = false;
  programmer_.DropHostQueue();
  ShowLines();
  return programmer::OpenResult::Opened;
}

SerialResult<programmer::LineSettings> SimulatedSerialDevice::GetLineSettings() {
  if (!IsOpen()) return SerialResult<programmer::LineSettings>::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::GetLineSettings))
    return SerialResult<programmer::LineSettings>::Failure(SerialError::System,
                                                           kSimulatedSystemError);
  return SerialResult<programmer::LineSettings>::Success(settings_);
}

SerialStatus SimulatedSerialDevice::SetLineSettings(const programmer::LineSettings& settings) {
  if (!IsOpen()) return SerialStatus::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::SetLineSettings))
    return SerialStatus::Failure(SerialError::System, kSimulatedSystemError);
  settings_ = settings;
  ShowLines();
  return SerialStatus::Success();
}

SerialStatus SimulatedSerialDevice::SetImmediateReadTimeouts() {
  if (!IsOpen()) return SerialStatus::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::SetTimeouts))
    return SerialStatus::Failure(SerialError::System, kSimulatedSystemError);
  immediateReads_ = true;
  return SerialStatus::Success();
}

SerialResult<int> SimulatedSerialDevice::Read(std::span<std::uint8_t> buffer) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::Read))
    return SerialResult<int>::Failure(SerialError::System, kSimulatedSystemError);
  return SerialResult<int>::Success(programmer_.TakeForHost(buffer));
}

SerialResult<int> SimulatedSerialDevice::Write(std::span<const std::uint8_t> bytes) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::Write))
    return SerialResult<int>::Failure(SerialError::System, kSimulatedSystemError);
  std::size_t count = bytes.size();
  if (writeLimit_) count = std::min(count, static_cast<std::size_t>(std::max(0, *writeLimit_)));
  if (ProgrammerUnderstands(settings_)) programmer_.ReceiveFromHost(bytes.first(count));
  return SerialResult<int>::Success(static_cast<int>(count));
}

SerialStatus SimulatedSerialDevice::SetRts(bool on) {
  if (!IsOpen()) return SerialStatus::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::SetRts))
    return SerialStatus::Failure(SerialError::System, kSimulatedSystemError);
  settings_.rtsOn = on;
  ShowLines();
  return SerialStatus::Success();
}

SerialResult<programmer::ModemStatus> SimulatedSerialDevice::GetModemStatus() {
  if (!IsOpen()) return SerialResult<programmer::ModemStatus>::Failure(SerialError::NotOpen);
  if (Failing(SerialCall::GetModemStatus))
    return SerialResult<programmer::ModemStatus>::Failure(SerialError::System,
                                                          kSimulatedSystemError);
  return SerialResult<programmer::ModemStatus>::Success(programmer_.ModemInputs());
}

void SimulatedSerialDevice::Close() {
  if (!IsOpen()) return;
  openPort_ = 0;
  ShowLines();
  programmer_.DropHostQueue();
}

}  // namespace kb::sim
