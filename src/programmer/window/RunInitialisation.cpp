// Initialisation (100..113): open and configure the port, check the modem-status
// lines around an RTS pulse, identify the programmer, read its key table.
#include <string>
#include <utility>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "programmer/PortNames.h"
#include "programmer/Protocol.h"
#include "programmer/window/KeyTableLoad.h"
#include "programmer/window/ProgrammingRun.h"
#include "programmer/window/Station.h"
#include "texts/Language.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// The delay between configuring the port and the first line check.
inline constexpr int kSettleAfterConfigureMs = 100;

void Read(app::TKbrn& kbrn, int length, int shortCode) {
  if (ReceiveWhole(kbrn, length, shortCode, InitFailure)) Advance(kbrn, StepDelay(kbrn, 100));
}

// The panel's hint names the device a port that would not open stands for, and
// the system's reason, so that a wrong path in the port map shows; the panel's text
// stays the run's own.
void ShowPortFailureHint(app::TKbrn& kbrn, int port) {
  const programmer::SerialDevice& device = kbrn.GetHost().serial;
  std::string hint = PortName(port);
  if (const std::string name = device.DeviceName(port); !name.empty()) hint += ": " + name;
  if (const std::string reason = device.LastOpenFailure(); !reason.empty()) hint += ": " + reason;
  texts::ShowPanelDetail(kbrn, std::move(hint));
}

void OpenPort(app::TKbrn& kbrn) {
  const int port = kbrn.Cpsp.ItemIndex() + 1;
  const OpenResult result = kbrn.Link.OpenPort(port);
  if (result != OpenResult::Opened) ShowPortFailureHint(kbrn, port);
  switch (result) {
    case OpenResult::Opened: Advance(kbrn, 100); break;
    case OpenResult::Unavailable:
      InitFailure(kbrn, 30);
      // Modify All Data unlocks the port box so another port can be chosen at once.
      kbrn.CBma.SetChecked(true);
      break;
    case OpenResult::Failed: WindowsFailure(kbrn); break;
  }
}

void Identify(app::TKbrn& kbrn) {
  const IdentityCheck identity = CheckIdentity(kbrn.Frame);
  if (!identity.textMatches)
    InitFailure(kbrn, 25);
  else if (!identity.versionMatches)
    InitFailure(kbrn, 26);
  else
    Advance(kbrn, StepDelay(kbrn, 100));
}

void TakeKeyTable(app::TKbrn& kbrn) {
  const KeyTableLoad load = LoadKeyTable(kbrn);
  if (load.checksumMatched) {
    Advance(kbrn, StepDelay(kbrn, 100));
    return;
  }
  kbrn.Beep();
  texts::ShowRunStatus(kbrn, texts::RunStatus::DataReadError);
  // Without usable default keys the operator must learn why the keys are zero: the
  // reason is in the panel's hint, and PROGRAM says so while the keys stand in.
  if (!load.defaultsError.empty()) {
    texts::ShowPanelDetail(
        kbrn, texts::HintText(texts::HintSentence::DefaultKeysWhy, texts::CurrentLanguage(kbrn)) +
                  " " + load.defaultsError);
  }
  Advance(kbrn, 3000);
}

}  // namespace

bool RunInitialisationState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 100:
      EndStationAction(kbrn, ActionEnd::Abandoned);  // the run was started over
      kbrn.Run.ReplyWaitState = 0;                   // and awaits no answer
      texts::ShowRunStatus(kbrn, texts::RunStatus::InitialisingPort);
      app::ApplyNavigationLockRule(kbrn);
      kbrn.Run.SlotStatus = CardStatus::Unknown;
      app::ApplyCardPresenceRule(kbrn);
      Advance(kbrn, 100);
      return true;
    case 101: OpenPort(kbrn); return true;
    case 102:
      if (kbrn.Link.ConfigurePort())
        Advance(kbrn, kSettleAfterConfigureMs);
      else
        WindowsFailure(kbrn);
      return true;
    case 103:
      if (LinesIdle(kbrn, 21, InitFailure)) Advance(kbrn, 200);
      return true;
    case 104:
      if (kbrn.Link.DropRts())
        Advance(kbrn, 200);
      else
        WindowsFailure(kbrn);
      return true;
    case 105:
      if (kbrn.Link.RaiseRts())
        Advance(kbrn, 200);
      else
        WindowsFailure(kbrn);
      return true;
    case 106:
      if (LinesIdle(kbrn, 22, InitFailure)) Advance(kbrn, 100);
      return true;
    case 107: AskFor(kbrn, command::kIdentify, 23, 200, InitFailure); return true;
    case 108: Read(kbrn, kIdentificationReplyLength, 24); return true;
    case 109: Identify(kbrn); return true;
    case 110: AskFor(kbrn, command::kReadKeyTable, 27, 300, InitFailure); return true;
    case 111: Read(kbrn, kKeyTableFrameLength, 28); return true;
    case 112: TakeKeyTable(kbrn); return true;
    case 113:
      texts::ShowRunStatus(kbrn, texts::RunStatus::InitialisationOk);
      GoTo(kbrn, 200, StepDelay(kbrn, 2000));
      return true;
    default: return false;
  }
}

bool RunHaltState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 180:
      kbrn.Link.ClosePort(false);
      app::ApplyErrorRule(kbrn);
      texts::ShowRunStatus(kbrn, texts::InitErrorStatus(kbrn.Run.InitErrorCode));
      Advance(kbrn, 100);
      return true;
    case 920:
      texts::ShowRunStatus(kbrn, texts::RunStatus::CommunicationError);
      kbrn.Link.ClosePort(true);
      app::ApplyErrorRule(kbrn);
      Advance(kbrn, 3000);
      return true;
    case 921:
      texts::ShowRunMessage(kbrn, "Restart program");
      Advance(kbrn, 200);
      return true;
    case 181:
    case 922: return true;  // resting until RESTART or a port change
    default: return false;
  }
}

}  // namespace kb::programmer
