#pragma once
// The system's default alert sound through Qt.

#include <QApplication>

#include "controls/Beeper.h"

namespace kb::gui {

class QtBeeper final : public controls::Beeper {
 public:
  void Beep() override { QApplication::beep(); }
};

}  // namespace kb::gui
