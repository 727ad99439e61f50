#include "programmer/ProgrammingRun.h"

#include "app/HcsMain.h"
#include "programmer/RunIo.h"
#include "programmer/window/StationSteps.h"
#include "texts/MessagePanel.h"
#include "texts/RunStatusTexts.h"

namespace kb::programmer {

void RunStep(app::TKbrn& kbrn) {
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
  kbrn.Pmsg.SetCaption("Init Error:" + RightAligned5(code));
  GoTo(kbrn, 180, 3000);
}

void WindowsFailure(app::TKbrn& kbrn) {
  StationActionFailedWithStatus(kbrn, 20);
  kbrn.Beep();
  kbrn.Run.InitErrorCode = 20;
  GoTo(kbrn, 180, 3000);
}

void RunFailure(app::TKbrn& kbrn, int code) {
  StationActionFailed(kbrn, std::to_string(code),
                      texts::RunStatusText(27, texts::Language::English));
  kbrn.Beep();
  kbrn.Link.ClosePort(false);
  kbrn.Pmsg.SetCaption("Program Run Error:" + RightAligned5(code));
  GoTo(kbrn, 920, 3000);
}

void SendCommand(app::TKbrn& kbrn, char command, int shortCode, int nextDelay, FailureStep fail) {
  switch (WriteCommand(kbrn.Link, kbrn.Frame, command)) {
    case Io::Complete: Advance(kbrn, nextDelay); break;
    case Io::Short: fail(kbrn, shortCode); break;
    case Io::LinkFailure: WindowsFailure(kbrn); break;
  }
}

bool LinesIdle(app::TKbrn& kbrn, int activeCode, FailureStep fail) {
  const LineCheck lines = kbrn.Link.CheckLines();
  if (!lines.ok)
    WindowsFailure(kbrn);
  else if (lines.active)
    fail(kbrn, activeCode);
  return lines.ok && !lines.active;
}

void ActionFailure(app::TKbrn& kbrn, int statusText) {
  StationActionFailedWithStatus(kbrn, statusText);
  kbrn.Beep();
  texts::ShowRunStatus(kbrn, statusText);
  GoTo(kbrn, 200, 2000);
}

}  // namespace kb::programmer
