/*
 * Turns a model timer's due time into one window timer. Interval or running changes and Fire all
 * end in Arm, which sets or kills it.
 */
#include "wingui/TimerDriver.h"

#include <algorithm>
#include <cstdint>

namespace kb::wingui {

TimerDriver::TimerDriver(controls::Timer& timer, const controls::Clock& clock, HWND window,
                         UINT_PTR id)
    : timer_(timer), clock_(clock), window_(window), id_(id) {
  timer_.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::Interval || property == controls::Property::Enabled) Arm();
  });
  Arm();
}

TimerDriver::~TimerDriver() { KillTimer(window_, id_); }

void TimerDriver::Arm() {
  if (!timer_.Running()) {
    KillTimer(window_, id_);
    return;
  }
  // An overdue timer gives a negative wait, which is raised to the system's minimum; the 24-hour
  // ceiling keeps the cast to UINT in range.
  const std::int64_t wait = std::clamp<std::int64_t>(
      timer_.DueAtMs() - clock_.NowMs(), USER_TIMER_MINIMUM, std::int64_t{24} * 3600 * 1000);
  SetTimer(window_, id_, static_cast<UINT>(wait), nullptr);
}

void TimerDriver::Fire() {
  KillTimer(window_, id_);
  if (timer_.Running() && clock_.NowMs() >= timer_.DueAtMs()) timer_.Tick();
  Arm();
}

}  // namespace kb::wingui
