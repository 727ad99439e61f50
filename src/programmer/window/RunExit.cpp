// The key table store (700..710) and the closing step (900, 901). The store
// allows the programmer up to 4 s for its answer (taken as soon as it has come at the
// device's pace); whatever it answers, or if it answers nothing, the program then
// closes.
#include <cstdint>

#include "app/HcsMain.h"
#include "programmer/Protocol.h"
#include "programmer/window/CardFrames.h"
#include "programmer/window/LineSteps.h"
#include "programmer/window/ProgrammingRun.h"
#include "programmer/window/Station.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// Once the store has answered, the card status is unknown (neither present nor
// absent), so an EXIT pressed while the program closes goes to the store again at
// once instead of leaving a request that no idle tick will take.
void TakeStoreResult(app::TKbrn& kbrn, std::uint8_t result) {
  kbrn.Run.Reply = result;
  kbrn.Run.SlotStatus = CardStatus::Unknown;
  GoTo(kbrn, 710, StepDelay(kbrn, 100));
}

// 702..704: the store result; the last try takes silence as the answer '0'.
void ReadStoreResult(app::TKbrn& kbrn, int moreCode, bool lastChance) {
  const std::optional<int> count = Receive(kbrn, kResultReplyLength);
  if (!count) return;
  if (*count > 1) return RunFailure(kbrn, moreCode);
  if (*count == 1) return TakeStoreResult(kbrn, kbrn.Frame.Byte(1));
  if (!lastChance) return AwaitReply(kbrn, 1000);
  TakeStoreResult(kbrn, '0');
}

void JudgeStoreResult(app::TKbrn& kbrn) {
  switch (ClassifyStoreResult(kbrn.Run.Reply)) {
    case StoreResult::Integrity:
      IntegrityReply(kbrn);
      GoTo(kbrn, 900, 5000);
      break;
    case StoreResult::Stored:
      texts::ShowRunStatus(kbrn, texts::RunStatus::Clear);
      EndStationAction(kbrn, ActionEnd::Ok);
      GoTo(kbrn, 900, 100);
      break;
    case StoreResult::SavingError:
      ActionFailure(kbrn, texts::RunStatus::SavingError, 900, 3000);
      break;
  }
}

}  // namespace

bool RunExitState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 700:
      BeginStationAction(kbrn, StationAction::StoreKeys);
      if (SendCommandLetter(kbrn, command::kStoreKeyTable, 82, RunFailure)) {
        texts::ShowRunStatus(kbrn, texts::RunStatus::SavingData);
        Advance(kbrn, 200);
      }
      return true;
    case 701:
      BuildKeyTableFrame(kbrn);
      if (Send(kbrn, kKeyTableFrameLength, 83, RunFailure)) AwaitReply(kbrn, 2000);
      return true;
    case 702: ReadStoreResult(kbrn, 84, false); return true;
    case 703: ReadStoreResult(kbrn, 85, false); return true;
    case 704: ReadStoreResult(kbrn, 86, true); return true;
    case 710: JudgeStoreResult(kbrn); return true;
    case 900:
      EndStationAction(kbrn, ActionEnd::Abandoned);  // the run closes: nothing stays open
      LeaveLine(kbrn);
      texts::ClearPanel(kbrn);
      kbrn.Link.ClosePort(true);
      Advance(kbrn, 500);
      return true;
    case 901:
      kbrn.Tsht.Stop();
      if (kbrn.GetHost().terminate) kbrn.GetHost().terminate();
      return true;
    default: return false;
  }
}

}  // namespace kb::programmer
