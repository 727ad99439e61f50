// The key table store (700..710) and the closing step (900, 901). The store
// allows the programmer up to 4 s for its answer; whatever it answers, or if it
// answers nothing, the program then closes.
#include "app/HcsMain.h"
#include "programmer/FrameFields.h"
#include "programmer/ProgrammingRun.h"
#include "programmer/Protocol.h"
#include "programmer/RunIo.h"
#include "programmer/window/StationSteps.h"
#include "texts/MessagePanel.h"
#include "texts/Notices.h"

namespace kb::programmer {
namespace {

// 702..704: the store result; the last try takes silence as the answer '0'.
void ReadStoreResult(app::TKbrn& kbrn, int moreCode, bool lastChance) {
  const ReadOutcome read = ReadReply(kbrn.Link, kbrn.Frame, kResultReplyLength);
  if (read.io == Io::LinkFailure) return WindowsFailure(kbrn);
  if (read.count > 1) return RunFailure(kbrn, moreCode);
  if (read.count == 1) {
    kbrn.Run.CardStatus = static_cast<char>(kbrn.Frame.Byte(1));
    return GoTo(kbrn, 710, 100);
  }
  if (!lastChance) return Advance(kbrn, 1000);
  kbrn.Run.CardStatus = '0';
  GoTo(kbrn, 710, 100);
}

void JudgeStoreResult(app::TKbrn& kbrn) {
  switch (ClassifyStoreResult(static_cast<std::uint8_t>(kbrn.Run.CardStatus))) {
    case StoreResult::Integrity:
      StationActionFailed(kbrn, "I", texts::NoticeText('I', texts::Language::English));
      texts::ShowNotice(kbrn, 'I');
      GoTo(kbrn, 900, 5000);
      break;
    case StoreResult::Stored:
      texts::ShowRunStatus(kbrn, 0);
      StationActionDone(kbrn);
      GoTo(kbrn, 900, 100);
      break;
    case StoreResult::SavingError:
      StationActionFailedWithStatus(kbrn, 9);
      kbrn.Beep();
      texts::ShowRunStatus(kbrn, 9);
      GoTo(kbrn, 900, 3000);
      break;
  }
}

}  // namespace

bool RunExitState(app::TKbrn& kbrn, int state) {
  switch (state) {
    case 700:
      BeginStationAction(kbrn, StationAction::StoreKeys);
      switch (WriteCommand(kbrn.Link, kbrn.Frame, command::kStoreKeyTable)) {
        case Io::Complete:
          texts::ShowRunStatus(kbrn, 8);
          Advance(kbrn, 200);
          break;
        case Io::Short: RunFailure(kbrn, 82); break;
        case Io::LinkFailure: WindowsFailure(kbrn); break;
      }
      return true;
    case 701:
      BuildKeyTableFrame(kbrn);
      switch (WriteFrame(kbrn.Link, kbrn.Frame, kKeyTableFrameLength)) {
        case Io::Complete: Advance(kbrn, 2000); break;
        case Io::Short: RunFailure(kbrn, 83); break;
        case Io::LinkFailure: WindowsFailure(kbrn); break;
      }
      return true;
    case 702: ReadStoreResult(kbrn, 84, false); return true;
    case 703: ReadStoreResult(kbrn, 85, false); return true;
    case 704: ReadStoreResult(kbrn, 86, true); return true;
    case 710: JudgeStoreResult(kbrn); return true;
    case 900:
      CloseStationAction(kbrn);
      kbrn.Pmsg.SetCaption("   ");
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
