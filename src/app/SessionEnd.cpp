#include "app/SessionEnd.h"

#include "app/HcsMain.h"
#include "texts/SessionEndTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::app {

std::string LeaveAtSessionEnd(TKbrn& kbrn) {
  kbrn.RequestExit();
  if (kbrn.Run.ExitWarned) return kbrn.Pmsg.Caption();
  return std::string(texts::LeavingReason(texts::CurrentLanguage(kbrn)));
}

}  // namespace kb::app
