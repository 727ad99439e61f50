#pragma once
// A window timer: while enabled it fires OnTimer every Interval milliseconds.
// Setting the interval (even to the same value) or enabling the timer restarts the
// wait from now, so a handler that sets the interval chooses the delay to the next
// tick. The timer does not run by itself: a driver (the Qt view, or a VirtualClock
// in tests) calls Tick() once the clock has reached DueAtMs().

#include <cstdint>
#include <functional>

#include "controls/Clock.h"
#include "controls/Control.h"

namespace kb::controls {

class Timer final : public Control {
 public:
  Timer(std::string name, Clock& clock);
  ~Timer() override;

  [[nodiscard]] int Interval() const { return interval_; }
  void SetInterval(int ms);

  // Enabled (from Control) starts and stops the timer.
  void Start() { SetRunning(true); }
  void Stop() { SetRunning(false); }
  [[nodiscard]] bool Running() const { return running_; }
  void SetRunning(bool running);

  // Clock time at which the next tick is due; meaningful while Running().
  [[nodiscard]] std::int64_t DueAtMs() const { return dueAtMs_; }

  // Called by the driver when the clock has reached DueAtMs(): schedules the next
  // tick one interval on and runs OnTimer, which may reschedule it.
  void Tick();

  std::function<void()> OnTimer;

 private:
  Clock& clock_;
  int interval_ = 1000;
  bool running_ = true;
  std::int64_t dueAtMs_ = 0;
};

}  // namespace kb::controls
