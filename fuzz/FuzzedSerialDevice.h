#pragma once
// A serial device whose every outcome comes from the fuzzer's input: whether an open
// succeeds, whether a call fails, how many bytes a read returns (a random chunk of at
// most the count asked for) and which bytes they are, how many bytes a write takes and
// which modem inputs are on.
//
// It also checks the link's side of the device contract: nothing but Open, IsOpen and
// Close reaches it while no port is open, a second Open never comes while one is open,
// and reads and writes never ask for more than the frame buffer holds.

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "FuzzCheck.h"
#include "programmer/FrameBuffer.h"
#include "programmer/SerialDevice.h"

namespace kb::fuzz {

class FuzzedSerialDevice : public programmer::SerialDevice {
 public:
  explicit FuzzedSerialDevice(FuzzedDataProvider& input) : input_(input) {}

  // Every byte a read has handed out, in order.
  [[nodiscard]] const std::vector<std::uint8_t>& Delivered() const { return delivered_; }
  // The name of the last call other than Open, IsOpen and Close, and whether it failed.
  [[nodiscard]] const char* LastCall() const { return lastCall_; }
  [[nodiscard]] bool LastCallFailed() const { return lastFailed_; }

  programmer::OpenResult Open(int /*port*/) override {
    FUZZ_CHECK(!open_);
    const auto result = static_cast<programmer::OpenResult>(input_.ConsumeIntegralInRange(0, 2));
    open_ = result == programmer::OpenResult::Opened;
    return result;
  }
  [[nodiscard]] bool IsOpen() const override { return open_; }

  programmer::SerialResult<programmer::LineSettings> GetLineSettings() override {
    if (Fails("GetLineSettings"))
      return programmer::SerialResult<programmer::LineSettings>::Failure(kError);
    return programmer::SerialResult<programmer::LineSettings>::Success({});
  }
  programmer::SerialStatus SetLineSettings(const programmer::LineSettings& settings) override {
    FUZZ_CHECK(settings == programmer::LineSettings{});
    return Status("SetLineSettings");
  }
  programmer::SerialStatus SetImmediateReadTimeouts() override {
    return Status("SetImmediateReadTimeouts");
  }

  programmer::SerialResult<int> Read(std::span<std::uint8_t> buffer) override {
    FUZZ_CHECK(buffer.size() <= static_cast<std::size_t>(programmer::FrameBuffer::kSize));
    if (Fails("Read")) return programmer::SerialResult<int>::Failure(kError);
    const auto chunk = input_.ConsumeIntegralInRange<std::size_t>(0, buffer.size());
    const std::vector<std::uint8_t> bytes = input_.ConsumeBytes<std::uint8_t>(chunk);
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
    delivered_.insert(delivered_.end(), bytes.begin(), bytes.end());
    return programmer::SerialResult<int>::Success(static_cast<int>(bytes.size()));
  }
  programmer::SerialResult<int> Write(std::span<const std::uint8_t> bytes) override {
    FUZZ_CHECK(bytes.size() <= static_cast<std::size_t>(programmer::FrameBuffer::kSize));
    if (Fails("Write")) return programmer::SerialResult<int>::Failure(kError);
    return programmer::SerialResult<int>::Success(
        static_cast<int>(input_.ConsumeIntegralInRange<std::size_t>(0, bytes.size())));
  }

  programmer::SerialStatus SetRts(bool /*on*/) override { return Status("SetRts"); }
  programmer::SerialResult<programmer::ModemStatus> GetModemStatus() override {
    if (Fails("GetModemStatus"))
      return programmer::SerialResult<programmer::ModemStatus>::Failure(kError);
    const auto bits = static_cast<std::uint8_t>(input_.ConsumeIntegral<std::uint8_t>() &
                                                programmer::kModemAllInputs);
    return programmer::SerialResult<programmer::ModemStatus>::Success({bits});
  }

  void Close() override { open_ = false; }

 private:
  static constexpr programmer::SerialStatus kError =
      programmer::SerialStatus{false, programmer::SerialError::System, 5};

  // One call in sixteen fails; an exhausted input never fails.
  bool Fails(const char* call) {
    FUZZ_CHECK(open_);
    lastCall_ = call;
    lastFailed_ = input_.ConsumeIntegralInRange(0, 15) == 15;
    return lastFailed_;
  }
  programmer::SerialStatus Status(const char* call) {
    return Fails(call) ? kError : programmer::SerialStatus::Success();
  }

  FuzzedDataProvider& input_;
  bool open_ = false;
  const char* lastCall_ = "";
  bool lastFailed_ = false;
  std::vector<std::uint8_t> delivered_;
};

}  // namespace kb::fuzz
