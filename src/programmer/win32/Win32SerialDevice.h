#pragma once
// A serial port on Windows, through the Windows communications calls.
//
// Port n is the device \\.\COM<n> (the device prefix reaches ports above 9 by the
// same call), opened for reading and writing with no sharing, existing only. When
// the open fails, GetLastError decides: 0 or 1 is Failed, any other code (a port
// that does not exist, access denied because another program holds it, ...) is
// Unavailable.
//
// Line settings go into the port's device control block as the driver reports it
// (fBinary set, DTR and RTS enabled, parity checking, handshakes, XON/XOFF,
// error-character replacement, null stripping and abort-on-error clear).
// Immediate reads: read interval timeout MAXDWORD, every other timeout 0.

#include <string>

#include "programmer/SerialDevice.h"

namespace kb::programmer {

// "\\.\COM<n>" for n in 1..16, empty otherwise.
[[nodiscard]] std::string Win32PortName(int port);

class Win32SerialDevice final : public SerialDevice {
 public:
  Win32SerialDevice() = default;
  ~Win32SerialDevice() override;
  Win32SerialDevice(const Win32SerialDevice&) = delete;
  Win32SerialDevice& operator=(const Win32SerialDevice&) = delete;

  OpenResult Open(int port) override;
  [[nodiscard]] bool IsOpen() const override { return handle_ != nullptr; }
  SerialResult<LineSettings> GetLineSettings() override;
  SerialStatus SetLineSettings(const LineSettings& settings) override;
  SerialStatus SetImmediateReadTimeouts() override;
  SerialResult<int> Read(std::span<std::uint8_t> buffer) override;
  SerialResult<int> Write(std::span<const std::uint8_t> bytes) override;
  SerialStatus SetRts(bool on) override;
  SerialResult<ModemStatus> GetModemStatus() override;
  void Close() override;
  [[nodiscard]] std::string DeviceName(int port) const override;
  // The system's text for the last failed open ("The system cannot find the file
  // specified"), in UTF-8; empty after a successful one.
  [[nodiscard]] std::string LastOpenFailure() const override;

  // GetLastError() of the last failed open, 0 after a successful one.
  [[nodiscard]] unsigned long LastOpenError() const { return lastOpenError_; }

 private:
  void* handle_ = nullptr;  // the port's HANDLE; nullptr while closed
  unsigned long lastOpenError_ = 0;
};

}  // namespace kb::programmer
