#include "controls/VirtualClock.h"

#include <algorithm>
#include <chrono>

#include "controls/Timer.h"

namespace kb::controls {

VirtualClock::VirtualClock(LocalDateTime start) : localStart_(start) {}

LocalDateTime VirtualClock::LocalNow() const {
  using namespace std::chrono;
  const sys_days startDay{year{localStart_.year} / month{static_cast<unsigned>(localStart_.month)} /
                          day{static_cast<unsigned>(localStart_.day)}};
  const auto start = startDay + hours{localStart_.hour} + minutes{localStart_.minute} +
                     seconds{localStart_.second};
  const auto moment = start + milliseconds{nowMs_ - localOriginMs_};
  const auto dayPart = floor<days>(moment);
  const year_month_day date{dayPart};
  const hh_mm_ss time{floor<seconds>(moment - dayPart)};
  return {static_cast<int>(date.year()),
          static_cast<int>(static_cast<unsigned>(date.month())),
          static_cast<int>(static_cast<unsigned>(date.day())),
          static_cast<int>(time.hours().count()),
          static_cast<int>(time.minutes().count()),
          static_cast<int>(time.seconds().count())};
}

void VirtualClock::Attach(Timer& timer) { timers_.push_back(&timer); }

void VirtualClock::Detach(Timer& timer) { std::erase(timers_, &timer); }

void VirtualClock::Advance(std::int64_t ms) { AdvanceTo(nowMs_ + ms); }

void VirtualClock::AdvanceTo(std::int64_t target) {
  for (;;) {
    Timer* next = nullptr;
    for (Timer* timer : timers_) {
      if (!timer->Running() || timer->DueAtMs() > target) continue;
      if (next == nullptr || timer->DueAtMs() < next->DueAtMs()) next = timer;
    }
    if (next == nullptr) break;
    nowMs_ = std::max(nowMs_, next->DueAtMs());
    next->Tick();
  }
  nowMs_ = std::max(nowMs_, target);
}

void VirtualClock::SetLocalNow(LocalDateTime moment) {
  localStart_ = moment;
  localOriginMs_ = nowMs_;
}

}  // namespace kb::controls
