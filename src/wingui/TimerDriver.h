#pragma once
// Drives a model timer from a window timer (SetTimer on the main window): armed for
// the model's due time whenever the model changes its interval or running state, and
// again after every tick. A WM_TIMER that comes before the clock has reached the due
// time (a virtual clock in tests, which fires the model's timers itself) ticks nothing.

#include <windows.h>

#include "controls/Timer.h"

namespace kb::wingui {

class TimerDriver {
 public:
  TimerDriver(controls::Timer& timer, const controls::Clock& clock, HWND window, UINT_PTR id);
  ~TimerDriver();
  TimerDriver(const TimerDriver&) = delete;
  TimerDriver& operator=(const TimerDriver&) = delete;

  // The window got WM_TIMER with this driver's id.
  void Fire();
  [[nodiscard]] UINT_PTR Id() const { return id_; }

 private:
  void Arm();

  controls::Timer& timer_;
  const controls::Clock& clock_;
  HWND window_;
  UINT_PTR id_;
};

}  // namespace kb::wingui
