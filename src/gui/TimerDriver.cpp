#include "gui/TimerDriver.h"

#include <algorithm>

namespace kb::gui {

TimerDriver::TimerDriver(controls::Timer& timer, const controls::Clock& clock, QObject* parent)
    : QObject(parent), timer_(timer), clock_(clock) {
  qtimer_.setSingleShot(true);
  qtimer_.setTimerType(Qt::PreciseTimer);
  connect(&qtimer_, &QTimer::timeout, this, &TimerDriver::Fire);
  timer_.Observe([this](const controls::Control&, controls::Property property) {
    if (property == controls::Property::Interval || property == controls::Property::Enabled) Arm();
  });
  Arm();
}

void TimerDriver::Arm() {
  if (!timer_.Running()) {
    qtimer_.stop();
    return;
  }
  const auto wait = std::max<std::int64_t>(0, timer_.DueAtMs() - clock_.NowMs());
  qtimer_.start(static_cast<int>(std::min<std::int64_t>(wait, std::int64_t{24} * 3600 * 1000)));
}

void TimerDriver::Fire() {
  if (timer_.Running() && clock_.NowMs() >= timer_.DueAtMs()) timer_.Tick();
  Arm();
}

}  // namespace kb::gui
