#pragma once
// The host's serial port with the simulated programmer on its cable: a
// SerialDevice like the system ports, so the link and the run cannot tell it from
// a real one.
//
// The port behaves as the system ports do: reads return at once with the reply
// bytes that have arrived, bytes beyond the count asked for stay queued, closing
// drops what is queued, DTR and RTS come on when the port opens and fall when it
// closes. The driver's settings before the first SetLineSettings are
// kPowerOnSettings (1200 baud, 7 data bits, even parity): until the port is set to
// 9600 baud, 8 data bits, no parity, one stop bit, the programmer cannot make out
// the bytes sent to it and ignores them.
//
// Port faults for tests of the host's failure paths: an open that gives
// Unavailable or Failed, any other call that fails as the system would, and
// writes that take fewer bytes than asked.

#include <optional>
#include <set>

#include "programmer/SerialDevice.h"
#include "sim/SimulatedProgrammer.h"

namespace kb::sim {

// The calls of a SerialDevice that can be made to fail.
enum class SerialCall {
  GetLineSettings,
  SetLineSettings,
  SetTimeouts,
  Read,
  Write,
  SetRts,
  GetModemStatus,
};

class SimulatedSerialDevice final : public programmer::SerialDevice {
 public:
  static constexpr programmer::LineSettings kPowerOnSettings{
      1200, 7, programmer::Parity::Even, programmer::StopBits::One, true, true, false};

  explicit SimulatedSerialDevice(SimulatedProgrammer& programmer);
  ~SimulatedSerialDevice() override;
  SimulatedSerialDevice(const SimulatedSerialDevice&) = delete;
  SimulatedSerialDevice& operator=(const SimulatedSerialDevice&) = delete;

  programmer::OpenResult Open(int port) override;
  [[nodiscard]] bool IsOpen() const override { return openPort_ != 0; }
  programmer::SerialResult<programmer::LineSettings> GetLineSettings() override;
  programmer::SerialStatus SetLineSettings(const programmer::LineSettings& settings) override;
  programmer::SerialStatus SetImmediateReadTimeouts() override;
  programmer::SerialResult<int> Read(std::span<std::uint8_t> buffer) override;
  programmer::SerialResult<int> Write(std::span<const std::uint8_t> bytes) override;
  programmer::SerialStatus SetRts(bool on) override;
  programmer::SerialResult<programmer::ModemStatus> GetModemStatus() override;
  void Close() override;
  [[nodiscard]] std::string DeviceName(int /*port*/) const override {
    return "simulated programmer";
  }

  // The port that is open, 0 while closed.
  [[nodiscard]] int OpenPort() const { return openPort_; }
  [[nodiscard]] const programmer::LineSettings& Settings() const { return settings_; }
  [[nodiscard]] bool ImmediateReads() const { return immediateReads_; }

  // --- Port faults -------------------------------------------------------------
  // The next opens give this instead of Opened (nullopt: open normally).
  void SetOpenOutcome(std::optional<programmer::OpenResult> outcome) { openOutcome_ = outcome; }
  // The call fails (with a system error) until set back.
  void SetFailing(SerialCall call, bool failing);
  // Writes take at most this many bytes (nullopt: all).
  void SetWriteLimit(std::optional<int> limit) { writeLimit_ = limit; }

 private:
  [[nodiscard]] bool Failing(SerialCall call) const { return failing_.contains(call); }
  void ShowLines();

  SimulatedProgrammer& programmer_;
  int openPort_ = 0;
  programmer::LineSettings settings_ = kPowerOnSettings;
  bool immediateReads_ = false;
  std::optional<programmer::OpenResult> openOutcome_;
  std::set<SerialCall> failing_;
  std::optional<int> writeLimit_;
};

}  // namespace kb::sim
