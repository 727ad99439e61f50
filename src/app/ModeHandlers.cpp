// The handlers of the entry mode, Modify All Data and the run's buttons.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/window/WordField.h"
#include "programmer/window/ProgrammingRun.h"
#include "store/window/CardPaging.h"
#include "store/window/EntryFields.h"
#include "store/window/SettingsControls.h"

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
    case kRoleProgram: Run.PendingRequest = programmer::Request::Program; break;
    case kRoleModify: Run.PendingRequest = programmer::Request::Modify; break;
    case kRoleRestart: programmer::GoTo(*this, 100, 100); break;
    default: break;
  }
}

void TKbrn::BdelClick() { Run.PendingRequest = programmer::Request::Delete; }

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
    if (Run.SlotStatus == programmer::CardStatus::Present ||
        Run.SlotStatus == programmer::CardStatus::Absent)
      Run.PendingRequest = programmer::Request::Exit;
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
