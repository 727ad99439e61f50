#include "controls/Timer.h"

#include <algorithm>

namespace kb::controls {

Timer::Timer(std::string name, Clock& clock) : Control(std::move(name), {}), clock_(clock) {
  dueAtMs_ = clock_.NowMs() + interval_;
  clock_.Attach(*this);
}

Timer::~Timer() { clock_.Detach(*this); }

void Timer::SetInterval(int ms) {
  interval_ = std::max(ms, 1);
  dueAtMs_ = clock_.NowMs() + interval_;
  Notify(Property::Interval);
}

void Timer::SetRunning(bool running) {
  if (running == running_) return;
  running_ = running;
  if (running_) dueAtMs_ = clock_.NowMs() + interval_;
  Notify(Property::Enabled);
}

void Timer::Tick() {
  dueAtMs_ += interval_;
  if (OnTimer) OnTimer();
}

}  // namespace kb::controls
