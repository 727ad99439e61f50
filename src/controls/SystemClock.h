#pragma once
// The real clock: std::chrono::steady_clock for intervals, the system's local time
// zone for the date/time stamp.

#include "controls/Clock.h"

namespace kb::controls {

class SystemClock final : public Clock {
 public:
  [[nodiscard]] std::int64_t NowMs() const override;
  [[nodiscard]] LocalDateTime LocalNow() const override;
  [[nodiscard]] int UtcOffsetMinutes() const override;
};

}  // namespace kb::controls
