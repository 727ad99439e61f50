// The handlers of the entry mode, Modify All Data and the run's buttons.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordField.h"
#include "programmer/ProgrammingRun.h"
#include "store/ActionButtons.h"
#include "store/EntryFields.h"
#include "store/Navigation.h"
#include "store/Settings.h"

namespace kb::app {

void TKbrn::RGemClick() {
  // Before the first card the choice only shows; the run applies it then.
  if (!Run.FirstCard) return;
  ApplyModeRule(*this);
  switch (RGem.ItemIndex()) {
    case kModeInputFromFile:
      store::ShowCardBySerial(*this, card::ReadWordField(Ens0), card::ReadWordField(Ens1));
      break;
    case kModeModifyCard: store::CopyCardToEntryFields(*this); break;
    default: break;
  }
}

void TKbrn::CBmaClick() { ApplyModifyAllDataRule(*this); }

void TKbrn::BprgClick() {
  switch (Bprg.Tag()) {
    case store::kRoleProgram: Run.Request = 'P'; break;
    case store::kRoleModify: Run.Request = 'M'; break;
    case store::kRoleRestart: programmer::GoTo(*this, 100, 100); break;
    default: break;
  }
}

void TKbrn::BdelClick() { Run.Request = 'D'; }

void TKbrn::RequestExit() { BextClick(); }

void TKbrn::BextClick() {
  if (Run.FirstCard) {
    store::CaptureSettings(*this);
    // Settings that could not be written hold the exit: the message stays, and
    // the operator can free the disk and press EXIT again, or close the window.
    if (!store::SaveSettings(*this)) return;
  }
  if (Run.FirstCard && Run.KeysEdited) {
    // The edited key table goes back to the programmer first: from the next idle
    // tick when the run talks to a card slot, else at once.
    if (Run.CardStatus == 'Y' || Run.CardStatus == 'N')
      Run.Request = 'X';
    else
      programmer::GoTo(*this, 700, 100);
    return;
  }
  programmer::GoTo(*this, 900, 100);
}

void TKbrn::CpspChange() {
  // Only the operator's choice restarts the run, never a change by the program.
  if (!Cpsp.Focused()) return;
  Link.ClosePort(false);
  programmer::GoTo(*this, 100, 50);
}

void TKbrn::TshtTimer() { programmer::RunStep(*this); }

}  // namespace kb::app
