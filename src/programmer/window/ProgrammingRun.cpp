#include "programmer/window/ProgrammingRun.h"

#include <algorithm>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "programmer/Protocol.h"
#include "programmer/RunIo.h"
#include "programmer/window/RegistryCalls.h"
#include "programmer/window/Station.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// The program, delete and modify states: the card may already be changed and its record
// not yet written.
bool CardActionUnderWay(int state) {
  return (state >= 300 && state <= 321) || (state >= 400 && state <= 403) ||
         (state >= 500 && state <= 503);
}

}  // namespace

bool ExitMustWait(const app::TKbrn& kbrn) {
  // A program or modify reported done stays open until the card cycle reads the card
  // back (250), finds the slot empty (203) or fails: each of them closes it.
  return CardActionUnderWay(kbrn.Run.State) || ReadBackDue(kbrn);
}

bool LeaveUnderWay(const app::TKbrn& kbrn) {
  const int state = kbrn.Run.State;
  if (kbrn.Run.ExitPending) return true;
  if ((state >= 700 && state <= 710) || state == 900 || state == 901) return true;
  return kbrn.Run.PendingRequest == Request::Exit &&
         ((state >= 200 && state <= 250) || (state >= 600 && state <= 605));
}

void RunStep(app::TKbrn& kbrn) {
  // What the registry answered since the last tick, and the calls it let pass their
  // deadline.
  TakeRegistryAnswers(kbrn);
  // A leave that waited for a card action: the action has ended (its card recorded and
  // read back, or failed), so the leave goes ahead now, as EXIT does.
  if (kbrn.Run.ExitPending && !ExitMustWait(kbrn)) {
    kbrn.RequestExit();
    // The edited key table goes to the programmer now: a request left for the idle loop
    // would be lost in the card cycle that follows every action.
    if (kbrn.Run.PendingRequest == Request::Exit) {
      kbrn.Run.PendingRequest = Request::None;
      app::ApplyRequestTakenRule(kbrn);
      GoTo(kbrn, 700, 100);
    }
  }
  const int state = kbrn.Run.State;
  if (RunInitialisationState(kbrn, state)) return;
  if (RunHaltState(kbrn, state)) return;
  if (RunCardCycleState(kbrn, state)) return;
  if (RunCardActionState(kbrn, state)) return;
  RunExitState(kbrn, state);
  // Any other state is a resting state: the tick does nothing.
}

void Advance(app::TKbrn& kbrn, int ms) {
  kbrn.Tsht.SetInterval(ms);
  ++kbrn.Run.State;
}

void GoTo(app::TKbrn& kbrn, int state, int ms) {
  kbrn.Tsht.SetInterval(ms);
  kbrn.Run.State = state;
}

std::string RightAligned5(int number) {
  std::string text = std::to_string(number);
  if (text.size() < 5) text.insert(0, 5 - text.size(), ' ');
  return text;
}

void InitFailure(app::TKbrn& kbrn, int code) {
  kbrn.Beep();
  kbrn.Run.InitErrorCode = code;
  texts::ShowRunMessage(kbrn, "Init Error:" + RightAligned5(code));
  GoTo(kbrn, 180, 3000);
}

void WindowsFailure(app::TKbrn& kbrn) {
  EndStationAction(kbrn, FailedWith(texts::RunStatus::SystemCallFailed));
  kbrn.Beep();
  kbrn.Run.InitErrorCode = 20;
  GoTo(kbrn, 180, 3000);
}

void RunFailure(app::TKbrn& kbrn, int code) {
  EndStationAction(kbrn, FailedWith(code, texts::RunStatus::CommunicationError));
  kbrn.Beep();
  kbrn.Link.ClosePort(false);
  texts::ShowRunMessage(kbrn, "Program Run Error:" + RightAligned5(code));
  GoTo(kbrn, 920, 3000);
}

bool Send(app::TKbrn& kbrn, int n, int shortCode, FailureStep fail) {
  switch (WriteFrame(kbrn.Link, kbrn.Frame, n)) {
    case Io::Complete: return true;
    case Io::Short: fail(kbrn, shortCode); break;
    case Io::LinkFailure: WindowsFailure(kbrn); break;
  }
  return false;
}

bool SendCommandLetter(app::TKbrn& kbrn, char command, int shortCode, FailureStep fail) {
  PutCommand(kbrn.Frame, command);
  return Send(kbrn, kCommandLength, shortCode, fail);
}

void SendCommand(app::TKbrn& kbrn, char command, int shortCode, int nextDelay, FailureStep fail) {
  if (SendCommandLetter(kbrn, command, shortCode, fail)) Advance(kbrn, nextDelay);
}

void AskFor(app::TKbrn& kbrn, char command, int shortCode, int replyMs, FailureStep fail) {
  if (SendCommandLetter(kbrn, command, shortCode, fail)) AwaitReply(kbrn, replyMs);
}

bool PacedToDevice(const app::TKbrn& kbrn) {
  return kbrn.Station.options.pace == app::Pace::Device;
}

int StepDelay(const app::TKbrn& kbrn, int ms) { return PacedToDevice(kbrn) ? kDeviceStepMs : ms; }

int SlotPollRest(const app::TKbrn& kbrn, int ms) {
  return PacedToDevice(kbrn) ? kSlotPollRestMs : ms;
}

void AwaitReply(app::TKbrn& kbrn, int ms) {
  RunValues& run = kbrn.Run;
  if (!PacedToDevice(kbrn)) {
    run.ReplyWaitState = 0;
    return Advance(kbrn, ms);
  }
  run.ReplyWaitState = run.State + 1;
  run.ReplyDueAtMs = kbrn.GetClock().NowMs() + ms;
  run.ReplyBytesRead = 0;
  Advance(kbrn, std::min(kReplyPollMs, ms));
}

std::optional<int> Receive(app::TKbrn& kbrn, int n) {
  RunValues& run = kbrn.Run;
  const bool polling = run.ReplyWaitState != 0 && run.ReplyWaitState == run.State;
  const int from = polling ? run.ReplyBytesRead + 1 : 1;
  const ReadOutcome read = ReadReply(kbrn.Link, kbrn.Frame, n - (from - 1), from);
  if (read.io == Io::LinkFailure) {
    run.ReplyWaitState = 0;
    WindowsFailure(kbrn);
    return std::nullopt;
  }
  if (!polling) return read.count;
  run.ReplyBytesRead += read.count;
  const std::int64_t left = run.ReplyDueAtMs - kbrn.GetClock().NowMs();
  if (run.ReplyBytesRead < n && left > 0) {
    // Not whole yet: look again, and for the last time at the deadline.
    kbrn.Tsht.SetInterval(static_cast<int>(std::min<std::int64_t>(kReplyPollMs, left)));
    return std::nullopt;
  }
  run.ReplyWaitState = 0;
  return run.ReplyBytesRead;
}

bool ReceiveWhole(app::TKbrn& kbrn, int n, int shortCode, FailureStep fail) {
  const std::optional<int> count = Receive(kbrn, n);
  if (!count) return false;
  if (*count == n) return true;
  fail(kbrn, shortCode);
  return false;
}

bool LinesIdle(app::TKbrn& kbrn, int activeCode, FailureStep fail) {
  const LineCheck lines = kbrn.Link.CheckLines();
  if (!lines.ok)
    WindowsFailure(kbrn);
  else if (lines.active)
    fail(kbrn, activeCode);
  return lines.ok && !lines.active;
}

void ActionFailure(app::TKbrn& kbrn, texts::RunStatus status, int nextState, int ms) {
  EndStationAction(kbrn, FailedWith(status));
  kbrn.Beep();
  texts::ShowRunStatus(kbrn, status);
  GoTo(kbrn, nextState, ms);
}

void IntegrityReply(app::TKbrn& kbrn) {
  EndStationAction(kbrn, FailedIntegrity());
  texts::ShowNotice(kbrn, texts::Notice::IntegrityError);
}

}  // namespace kb::programmer
