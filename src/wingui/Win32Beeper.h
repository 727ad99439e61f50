#pragma once
// The system's default alert sound (MessageBeep).

#include <windows.h>

#include "controls/Beeper.h"

namespace kb::wingui {

class Win32Beeper final : public controls::Beeper {
 public:
  void Beep() override { MessageBeep(MB_OK); }
};

}  // namespace kb::wingui
