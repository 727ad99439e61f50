#include "card/window/StampPanels.h"

#include "app/HcsMain.h"

namespace kb::card {

void TakeStamp(app::TKbrn& kbrn) { kbrn.CurrentStamp = PackStamp(kbrn.GetClock().LocalNow()); }

void ShowStamp(app::TKbrn& kbrn, int languageIndex) {
  kbrn.Pdat.SetCaption(DateText(kbrn.CurrentStamp.date, languageIndex));
  kbrn.Ptim.SetCaption(TimeText(kbrn.CurrentStamp.time));
}

}  // namespace kb::card
