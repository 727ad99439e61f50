#pragma once
// Why automatic programming (blank cards programmed on insertion) has stopped. A batch
// that runs without a key press must not run on past a card that went wrong, nor
// program a serial number twice: it stops, says why for as long as it stands, and goes
// on only when the operator acknowledges it (F8).

#include <optional>
#include <string>

#include "store/Workfile.h"
#include "texts/BatchTexts.h"

namespace kb::programmer {

struct AutoProgramStop {
  texts::StopCause cause = texts::StopCause::None;
  std::string detail;  // what happened, for the message panel's hint
  // The serial number a card that read back otherwise was sent, and so may hold: F8 does
  // not go on with it in SER_0.
  std::optional<store::SerialNumber> mayHold;

  [[nodiscard]] bool Stopped() const { return cause != texts::StopCause::None; }
};

}  // namespace kb::programmer
