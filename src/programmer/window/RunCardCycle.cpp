// The card cycle (200..250): wait for a card and read it; and the idle loop
// (600..605): watch the card every 500 ms (about every 100 ms at the device's pace) and
// take the operator's requests.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/window/WordField.h"
#include "programmer/Protocol.h"
#include "programmer/window/CardFrames.h"
#include "programmer/window/LineSteps.h"
#include "programmer/window/ProgrammingRun.h"
#include "programmer/window/Station.h"
#include "store/window/CardPaging.h"
#include "store/window/EntryFields.h"
#include "store/window/WorkfileControls.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// The serial is read from the window fields Eos0 and Eos1, not from the reply, so both callers
// (250 and 605) run this only after ShowCurrentData.
void TakeTransportCodeOfCurrentCard(app::TKbrn& kbrn) {
  store::TakeTransportCode(kbrn, card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1));
}

// 203: the first answer to 'W' in the card cycle.
void TakeCardPresence(app::TKbrn& kbrn) {
  if (!ReceiveWhole(kbrn, kCardPresenceReplyLength, 33, RunFailure)) return;
  const auto byte = kbrn.Frame.Byte(1);
  const bool wasAbsent = kbrn.Run.SlotStatus == CardStatus::Absent;
  kbrn.Run.SlotStatus = static_cast<CardStatus>(byte);
  const CardPresence presence = ClassifyCardPresence(byte);
  NoteSlotAnswer(kbrn, presence, wasAbsent);
  switch (presence) {
    case CardPresence::Absent:
      texts::ShowRunStatus(kbrn, texts::RunStatus::InsertCard);
      GoTo(kbrn, 201, SlotPollRest(kbrn, 200));
      break;
    case CardPresence::Present: Advance(kbrn, StepDelay(kbrn, 100)); break;
    case CardPresence::ProtocolError: RunFailure(kbrn, 35); break;
  }
}

// 250: a card has been read; the first one sets up the entry column.
void CardRead(app::TKbrn& kbrn) {
  texts::ShowRunStatus(kbrn, texts::RunStatus::CardInserted);
  TakeTransportCodeOfCurrentCard(kbrn);
  const int mode = kbrn.RGem.ItemIndex();
  if (!kbrn.Run.FirstCard) {
    kbrn.Run.FirstCard = true;
    if (mode == app::kModeInputFromFile)
      store::ShowCardBySerial(kbrn, card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1));
    else if (mode == app::kModeModifyCard)
      store::CopyCardToEntryFields(kbrn);
    else
      ResumeSerial(kbrn);
  }
  app::ApplyCardReadRule(kbrn);
  StationCardRead(kbrn);
  GoTo(kbrn, 600, StepDelay(kbrn, 100));
}

// A card request starts its action on the card the programmer holds now.
void TakeCardRequest(app::TKbrn& kbrn, int firstState) {
  app::ApplyRequestTakenRule(kbrn);
  store::RememberCardSerial(kbrn);
  GoTo(kbrn, firstState, StepDelay(kbrn, 100));
}

// 600: the idle tick, where the operator's request is taken.
void IdleTick(app::TKbrn& kbrn) {
  if (!LinesIdle(kbrn, 71, RunFailure)) return;
  app::ApplyCardPresenceRule(kbrn);
  LineIdle(kbrn);
  // A request that needs the serial the registry is still asked about waits for its
  // answer (the registry's deadline bounds the wait).
  if ((kbrn.Run.PendingRequest == Request::Program || kbrn.Run.PendingRequest == Request::Modify) &&
      WaitsForRegistry(kbrn))
    return Advance(kbrn, StepDelay(kbrn, 100));
  if (kbrn.Run.PendingRequest == Request::Program &&
      (RefuseRecordedSerial(kbrn) || RefuseUnrecordable(kbrn) || RefuseMayHoldSerial(kbrn) ||
       RefuseUnreserved(kbrn)))
    return Advance(kbrn, StepDelay(kbrn, 100));
  if (kbrn.Run.PendingRequest == Request::Modify && RefuseUnreserved(kbrn))
    return Advance(kbrn, StepDelay(kbrn, 100));
  switch (kbrn.Run.PendingRequest) {
    case Request::Program: return TakeCardRequest(kbrn, 300);
    case Request::Modify: return TakeCardRequest(kbrn, 500);
    case Request::Delete: return TakeCardRequest(kbrn, 400);
    case Request::Exit:
      app::ApplyRequestTakenRule(kbrn);
      return GoTo(kbrn, 700, StepDelay(kbrn, 100));
    case Request::None: return Advance(kbrn, StepDelay(kbrn, 100));
  }
}

// A notice stands for ten idle polls of 500 ms; at the device's pace, whose polls come
// more often, it is counted down once in 500 ms, so it stands as long.
void CountDownNotice(app::TKbrn& kbrn) {
  if (!PacedToDevice(kbrn)) return texts::NoticeTick(kbrn);
  const std::int64_t now = kbrn.GetClock().NowMs();
  if (now - kbrn.Run.NoticeTickAtMs < kNoticePollMs) return;
  kbrn.Run.NoticeTickAtMs = now;
  texts::NoticeTick(kbrn);
}

// 602: the idle poll's answer; only a change of the slot is acted on.
void TakeIdlePresence(app::TKbrn& kbrn) {
  if (!ReceiveWhole(kbrn, kCardPresenceReplyLength, 73, RunFailure)) return;
  const auto byte = kbrn.Frame.Byte(1);
  if (static_cast<CardStatus>(byte) == kbrn.Run.SlotStatus) {
    CountDownNotice(kbrn);
    return GoTo(kbrn, 600, SlotPollRest(kbrn, 200));
  }
  kbrn.Run.SlotStatus = static_cast<CardStatus>(byte);
  app::ApplyCardPresenceRule(kbrn);
  switch (ClassifyCardPresence(byte)) {
    case CardPresence::Absent:
      texts::ShowRunStatus(kbrn, texts::RunStatus::InsertCard);
      ClearCurrentData(kbrn);
      GoTo(kbrn, 600, SlotPollRest(kbrn, 200));
      break;
    case CardPresence::Present:
      texts::ShowRunStatus(kbrn, texts::RunStatus::CardInserted);
      Advance(kbrn, StepDelay(kbrn, 200));
      break;
    case CardPresence::ProtocolError: RunFailure(kbrn, 75); break;
  }
}

// onComplete runs only when the whole card data reply has arrived; otherwise the failure has
// already set the next state.
void ReadCard(app::TKbrn& kbrn, int shortCode, auto onComplete) {
  if (ReceiveWhole(kbrn, kCardDataReplyLength, shortCode, RunFailure)) onComplete();
}

}  // namespace

bool RunCardCycleState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 200:
      texts::ShowRunStatus(kbrn, texts::RunStatus::ReadingCard);
      Advance(kbrn, StepDelay(kbrn, 100));
      return true;
    case 201:
      if (LinesIdle(kbrn, 31, RunFailure)) {
        kbrn.Run.PendingRequest = Request::None;
        ClearCurrentData(kbrn);
        Advance(kbrn, StepDelay(kbrn, 100));
      }
      return true;
    case 202: AskFor(kbrn, command::kPollCard, 32, 200, RunFailure); return true;
    case 203: TakeCardPresence(kbrn); return true;
    case 204: AskFor(kbrn, command::kReadCard, 36, 200, RunFailure); return true;
    case 205:
      ReadCard(kbrn, 37, [&kbrn] {
        ShowCurrentData(kbrn);
        GoTo(kbrn, 250, StepDelay(kbrn, 100));
      });
      return true;
    case 250: CardRead(kbrn); return true;
    case 600: IdleTick(kbrn); return true;
    case 601: AskFor(kbrn, command::kPollCard, 72, 200, RunFailure); return true;
    case 602: TakeIdlePresence(kbrn); return true;
    case 603: AskFor(kbrn, command::kReadCard, 76, 300, RunFailure); return true;
    case 604: ReadCard(kbrn, 77, [&kbrn] { Advance(kbrn, StepDelay(kbrn, 100)); }); return true;
    case 605:
      ShowCurrentData(kbrn);
      TakeTransportCodeOfCurrentCard(kbrn);
      ProgramOnInsertion(kbrn);  // only a change to 'Y' leads here: the card is new
      GoTo(kbrn, 600, StepDelay(kbrn, 200));
      return true;
    default: return false;
  }
}

}  // namespace kb::programmer
