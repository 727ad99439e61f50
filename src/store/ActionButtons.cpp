#include "store/ActionButtons.h"

#include "app/HcsMain.h"
#include "texts/FixedTexts.h"

namespace kb::store {

void ActionButtonsOff(app::TKbrn& kbrn) {
  kbrn.Bdel.SetEnabled(false);
  kbrn.Bprg.SetEnabled(false);
}

void ShowProgramCaption(app::TKbrn& kbrn) {
  kbrn.Bprg.SetCaption(std::string(texts::ProgramButtonCaption(kbrn.Bprg.Tag())));
}

void ActionButtonsFromCardPresence(app::TKbrn& kbrn) {
  const bool present = kbrn.Run.CardStatus == 'Y';
  kbrn.Bprg.SetEnabled(present);
  kbrn.Bdel.SetEnabled(present);
}

}  // namespace kb::store
