#include "app/DisplayLost.h"

#include <vector>

#include "app/HcsMain.h"
#include "app/StationWindow.h"
#include "programmer/window/ProgrammingRun.h"

namespace kb::app {
namespace {

bool InCardCycleOrIdle(int state) {
  return (state >= 200 && state <= 250) || (state >= 600 && state <= 605);
}

// What the message panel shows, for a line on standard error; nothing when it is blank.
std::string PanelSaid(const TKbrn& kbrn) {
  const std::string& shown = kbrn.Pmsg.Caption();
  if (shown.find_first_not_of(' ') == std::string::npos) return {};
  return "; the panel said: " + shown;
}

}  // namespace

DisplayLostEnd LeaveWithoutDisplay(TKbrn& kbrn, const WaitUntil& waitUntil) {
  kbrn.ForgetViews();
  kbrn.StationForm().ForgetViews();
  const bool cardUnderWay = programmer::ExitMustWait(kbrn);
  std::vector<std::string> leftBehind;

  // An EXIT pressed before the display went (or a signal) may already be on its way: it
  // is not asked again, which could send the key table twice.
  if (!programmer::LeaveUnderWay(kbrn)) kbrn.RequestExit();
  while (kbrn.Tsht.Running()) {
    if (kbrn.Run.ExitWarned && !kbrn.Run.ExitPending) {
      // A first EXIT stayed to say what would be lost: nobody can read it, so the leave
      // goes on as the second EXIT does.
      leftBehind.push_back(
          "nobody could answer a first EXIT, so Keyburn left as a second EXIT does" +
          PanelSaid(kbrn));
      kbrn.RequestExit();
    } else if (!programmer::LeaveUnderWay(kbrn)) {
      if (kbrn.Run.SlotStatus == programmer::CardStatus::Present &&
          InCardCycleOrIdle(kbrn.Run.State)) {
        // The card cycle cleared the store request; with a card in the slot the idle
        // tick takes it when asked again.
        kbrn.RequestExit();
      } else {
        leftBehind.push_back("the edited key table was not stored in the programmer" +
                             PanelSaid(kbrn));
        programmer::GoTo(kbrn, 900, 100);
      }
    }
    waitUntil(kbrn.Tsht.DueAtMs());
    if (kbrn.Tsht.Running() && kbrn.GetClock().NowMs() >= kbrn.Tsht.DueAtMs()) kbrn.Tsht.Tick();
  }

  DisplayLostEnd end;
  end.error = cardUnderWay ? "keyburn: the display was lost; Keyburn let the card action under "
                             "way end, then left as for EXIT\n"
                           : "keyburn: the display was lost; Keyburn left as for EXIT\n";
  for (const std::string& line : leftBehind) end.error += "keyburn: " + line + '\n';
  return end;
}

}  // namespace kb::app
