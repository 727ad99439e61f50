#pragma once
// Drives a model timer from a precise single-shot QTimer: armed for the model's
// due time whenever the model changes its interval or running state, and again
// after every tick.

#include <QObject>
#include <QTimer>

#include "controls/Timer.h"

namespace kb::gui {

class TimerDriver final : public QObject {
  Q_OBJECT

 public:
  TimerDriver(controls::Timer& timer, const controls::Clock& clock, QObject* parent = nullptr);

 private:
  void Arm();
  void Fire();

  controls::Timer& timer_;
  const controls::Clock& clock_;
  QTimer qtimer_;
};

}  // namespace kb::gui
