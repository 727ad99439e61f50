// The handlers of the entry mode, Modify All Data and the run's buttons.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "app/StartFocus.h"
#include "card/window/KeyFields.h"
#include "card/window/WordField.h"
#include "programmer/window/ProgrammingRun.h"
#include "programmer/window/Station.h"
#include "store/window/CardPaging.h"
#include "store/window/EntryFields.h"
#include "store/window/SettingsControls.h"
#include "store/window/WorkfileControls.h"
#include "texts/BatchTexts.h"
#include "texts/Language.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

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

namespace {

// A card action changes the card and then its record: it starts only when the record can
// be kept. Cards only in memory after a failed save are saved first (a save that fails
// again says so, and the action still goes ahead: its card joins them in memory).
bool CardActionMayStart(TKbrn& kbrn) {
  if (!store::WorkfileTakesRecords(kbrn)) return false;
  // The card is recorded in the open workfile: the box shows that one, whatever was
  // typed into it and not opened.
  store::ShowOpenWorkfileInBox(kbrn);
  store::SaveUnsavedCards(kbrn);
  programmer::WriteKeptJournalLines(kbrn);
  // Work goes on: a warning given at an earlier EXIT no longer covers what may be lost.
  kbrn.Run.ExitWarned = false;
  return true;
}

}  // namespace

void TKbrn::BprgClick() {
  switch (Bprg.Tag()) {
    case kRoleProgram:
      if (CardActionMayStart(*this) && card::KeysMayBeProgrammed(*this))
        Run.PendingRequest = programmer::Request::Program;
      break;
    case kRoleModify:
      if (CardActionMayStart(*this)) Run.PendingRequest = programmer::Request::Modify;
      break;
    case kRoleRestart: programmer::GoTo(*this, 100, 100); break;
    default: break;
  }
}

void TKbrn::BdelClick() {
  if (CardActionMayStart(*this)) Run.PendingRequest = programmer::Request::Delete;
}

void TKbrn::BextClick() { RequestExit(); }

void TKbrn::RequestExit() {
  // A card action under way ends first, its card is recorded and read back: the run
  // comes back here when it has (see RunStep).
  if (programmer::ExitMustWait(*this)) {
    Run.ExitPending = true;
    return;
  }
  Run.ExitPending = false;
  const bool warned = Run.ExitWarned;
  Run.ExitWarned = false;
  const texts::Language language = texts::CurrentLanguage(*this);
  // Cards only in memory get one more try; if it fails the first EXIT says what would be
  // lost and stays, the second leaves.
  if (!store::SaveUnsavedCards(*this) && !warned) {
    Run.ExitWarned = true;
    texts::ShowProblem(
        *this,
        texts::StorageNoticeText(texts::StorageNotice::ExitLosesCards, language,
                                 Workfile.UnsavedCards),
        texts::JoinSentences(texts::PanelDetail(*this),
                             texts::HintText(texts::HintSentence::ExitAgain, language)));
    return;
  }
  // Journal lines only in memory likewise.
  if (!programmer::WriteKeptJournalLines(*this) && !warned) {
    Run.ExitWarned = true;
    texts::ShowProblem(
        *this,
        texts::BatchTextIn(texts::BatchText::ExitLosesJournal, language, Station.journal.Kept()),
        texts::JoinSentences(texts::PanelDetail(*this),
                             texts::HintText(texts::HintSentence::ExitAgain, language)));
    return;
  }
  if (Run.FirstCard) {
    store::CaptureSettings(*this);
    // Settings that cannot be written hold the first EXIT, which says so; the second
    // leaves without them.
    if (!store::SaveSettings(*this) && !warned) {
      Run.ExitWarned = true;
      texts::ShowProblem(
          *this, texts::StorageNoticeText(texts::StorageNotice::ExitLosesSettings, language),
          texts::JoinSentences(texts::PanelDetail(*this),
                               texts::HintText(texts::HintSentence::ExitAgain, language)));
      return;
    }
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

void TKbrn::AcknowledgeStop() { programmer::AcknowledgeAutoProgramStop(*this); }

void TKbrn::TshtTimer() {
  programmer::RunStep(*this);
  PlaceStartFocus(*this);  // from the states the whole step left
}

}  // namespace kb::app
