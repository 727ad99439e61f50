// The card cycle (200..250): wait for a card and read it; and the idle loop
// (600..605): watch the card every 500 ms and take the operator's requests.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordField.h"
#include "programmer/FrameFields.h"
#include "programmer/ProgrammingRun.h"
#include "programmer/Protocol.h"
#include "programmer/RunIo.h"
#include "programmer/window/StationSteps.h"
#include "store/ActionButtons.h"
#include "store/EntryFields.h"
#include "store/Navigation.h"
#include "store/WorkfileStorage.h"
#include "texts/MessagePanel.h"

namespace kb::programmer {
namespace {

void TakeTransportCodeOfCurrentCard(app::TKbrn& kbrn) {
  store::TakeTransportCode(kbrn, card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1));
}

// 203: the first answer to 'W' in the card cycle.
void TakeCardPresence(app::TKbrn& kbrn) {
  const ReadOutcome read = ReadReply(kbrn.Link, kbrn.Frame, kCardPresenceReplyLength);
  if (read.io == Io::LinkFailure) return WindowsFailure(kbrn);
  if (read.count != 1) return RunFailure(kbrn, 33);
  const auto byte = kbrn.Frame.Byte(1);
  const bool wasAbsent = kbrn.Run.CardStatus == 'N';
  kbrn.Run.CardStatus = static_cast<char>(byte);
  switch (ClassifyCardPresence(byte)) {
    case CardPresence::Absent:
      CloseStationAction(kbrn);  // the card went before it could be read back
      texts::ShowRunStatus(kbrn, 4);
      GoTo(kbrn, 201, 200);
      break;
    case CardPresence::Present:
      kbrn.CardAppeared = wasAbsent;
      Advance(kbrn, 100);
      break;
    case CardPresence::ProtocolError: RunFailure(kbrn, 35); break;
  }
}

// 250: a card has been read; the first one sets up the entry column.
void CardRead(app::TKbrn& kbrn) {
  texts::ShowRunStatus(kbrn, 5);
  TakeTransportCodeOfCurrentCard(kbrn);
  const int mode = kbrn.RGem.ItemIndex();
  if (!kbrn.Run.FirstCard) {
    kbrn.Run.FirstCard = true;
    if (mode == app::kModeInputFromFile)
      store::ShowCardBySerial(kbrn, card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1));
    else if (mode == app::kModeModifyCard)
      store::CopyCardToEntryFields(kbrn);
  }
  app::ApplyModeRule(kbrn);
  if (mode == app::kModeModifyCard) {
    kbrn.Bprg.SetTag(store::kRoleModify);
    kbrn.Bdel.SetEnabled(true);
  } else {
    kbrn.Bprg.SetTag(store::kRoleProgram);
  }
  store::ShowProgramCaption(kbrn);
  kbrn.Bprg.SetEnabled(true);
  VerifyReadBack(kbrn);
  if (kbrn.CardAppeared) {
    kbrn.CardAppeared = false;
    ProgramOnInsertion(kbrn);
  }
  GoTo(kbrn, 600, 100);
}

// 600: the idle tick, where the operator's request is taken.
void IdleTick(app::TKbrn& kbrn) {
  if (!LinesIdle(kbrn, 71, RunFailure)) return;
  store::ActionButtonsFromCardPresence(kbrn);
  if (kbrn.Run.Request == 'P' && RefuseRecordedSerial(kbrn)) return Advance(kbrn, 100);
  const char request = kbrn.Run.Request;
  const int action = request == 'P' ? 300 : request == 'M' ? 500 : request == 'D' ? 400 : 0;
  if (action != 0) {
    store::ActionButtonsOff(kbrn);
    store::RememberCardSerial(kbrn);
    GoTo(kbrn, action, 100);
  } else if (request == 'X') {
    store::ActionButtonsOff(kbrn);
    GoTo(kbrn, 700, 100);
  } else {
    Advance(kbrn, 100);
  }
}

// 602: the idle poll's answer; only a change of the slot is acted on.
void TakeIdlePresence(app::TKbrn& kbrn) {
  const ReadOutcome read = ReadReply(kbrn.Link, kbrn.Frame, kCardPresenceReplyLength);
  if (read.io == Io::LinkFailure) return WindowsFailure(kbrn);
  if (read.count != 1) return RunFailure(kbrn, 73);
  const auto byte = kbrn.Frame.Byte(1);
  if (static_cast<char>(byte) == kbrn.Run.CardStatus) {
    texts::NoticeTick(kbrn);
    return GoTo(kbrn, 600, 200);
  }
  kbrn.Run.CardStatus = static_cast<char>(byte);
  store::ActionButtonsFromCardPresence(kbrn);
  switch (ClassifyCardPresence(byte)) {
    case CardPresence::Absent:
      texts::ShowRunStatus(kbrn, 4);
      ClearCurrentData(kbrn);
      GoTo(kbrn, 600, 200);
      break;
    case CardPresence::Present:
      texts::ShowRunStatus(kbrn, 5);
      Advance(kbrn, 200);
      break;
    case CardPresence::ProtocolError: RunFailure(kbrn, 75); break;
  }
}

void ReadCard(app::TKbrn& kbrn, int shortCode, auto onComplete) {
  const ReadOutcome read = ReadReply(kbrn.Link, kbrn.Frame, kCardDataReplyLength);
  switch (read.io) {
    case Io::Complete: onComplete(); break;
    case Io::Short: RunFailure(kbrn, shortCode); break;
    case Io::LinkFailure: WindowsFailure(kbrn); break;
  }
}

}  // namespace

bool RunCardCycleState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 200:
      texts::ShowRunStatus(kbrn, 3);
      Advance(kbrn, 100);
      return true;
    case 201:
      if (LinesIdle(kbrn, 31, RunFailure)) {
        kbrn.Run.Request = 'R';
        ClearCurrentData(kbrn);
        Advance(kbrn, 100);
      }
      return true;
    case 202: SendCommand(kbrn, command::kPollCard, 32, 200, RunFailure); return true;
    case 203: TakeCardPresence(kbrn); return true;
    case 204: SendCommand(kbrn, command::kReadCard, 36, 200, RunFailure); return true;
    case 205:
      ReadCard(kbrn, 37, [&kbrn] {
        ShowCurrentData(kbrn);
        GoTo(kbrn, 250, 100);
      });
      return true;
    case 250: CardRead(kbrn); return true;
    case 600: IdleTick(kbrn); return true;
    case 601: SendCommand(kbrn, command::kPollCard, 72, 200, RunFailure); return true;
    case 602: TakeIdlePresence(kbrn); return true;
    case 603: SendCommand(kbrn, command::kReadCard, 76, 300, RunFailure); return true;
    case 604: ReadCard(kbrn, 77, [&kbrn] { Advance(kbrn, 100); }); return true;
    case 605:
      ShowCurrentData(kbrn);
      TakeTransportCodeOfCurrentCard(kbrn);
      ProgramOnInsertion(kbrn);  // only a change to 'Y' leads here: the card is new
      GoTo(kbrn, 600, 200);
      return true;
    default: return false;
  }
}

}  // namespace kb::programmer
