#pragma once
// A clock that moves only when told. Advance() walks time forward and fires every
// attached timer at the exact millisecond it falls due, in order, so a test can
// assert "the text appears at 2600 ms" exactly. The local date/time starts at a
// chosen moment and moves with the milliseconds.

#include <vector>

#include "controls/Clock.h"

namespace kb::controls {

class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(LocalDateTime start = {2026, 12, 14, 10, 20, 15});

  [[nodiscard]] std::int64_t NowMs() const override { return nowMs_; }
  [[nodiscard]] LocalDateTime LocalNow() const override;
  void Attach(Timer& timer) override;
  void Detach(Timer& timer) override;

  // Moves time forward by ms, firing due timers on the way.
  void Advance(std::int64_t ms);
  void AdvanceTo(std::int64_t target);
  // Sets the local date and time from now on (the monotonic time is unchanged).
  void SetLocalNow(LocalDateTime moment);

 private:
  std::int64_t nowMs_ = 0;
  std::int64_t localOriginMs_ = 0;  // nowMs_ at which localStart_ held
  LocalDateTime localStart_;
  std::vector<Timer*> timers_;
};

}  // namespace kb::controls
