// Program (300..321), delete (400..403) and modify (500..503): a line check,
// "SENDING DATA", the command letter, the data frame one tick later, and one
// result byte 2 s after the frame (at the device's pace: as soon as it has come, 2 s
// after the frame at the latest). Only programming allows a late result byte.
#include <optional>

#include "app/HcsMain.h"
#include "programmer/Protocol.h"
#include "programmer/window/CardFrames.h"
#include "programmer/window/LineSteps.h"
#include "programmer/window/ProgrammingRun.h"
#include "programmer/window/Station.h"
#include "store/window/EntryFields.h"
#include "store/window/WorkfileControls.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// x00: the line check before an action, which the journal's entry opens.
void CheckBeforeAction(app::TKbrn& kbrn, StationAction action, int activeCode) {
  BeginStationAction(kbrn, action);
  if (!LinesIdle(kbrn, activeCode, RunFailure)) return;
  texts::ShowRunStatus(kbrn, texts::RunStatus::SendingData);
  Advance(kbrn, StepDelay(kbrn, 100));
}

// x02: the action's data frame, built from the window, goes to the card; the station
// notes what is sent first.
void SendFrame(app::TKbrn& kbrn, const std::optional<card::ChipWords>& chipWords, int length,
               int shortCode, texts::RunStatus sent) {
  if (!AnnounceSending(kbrn, chipWords)) {
    // The programmer has the command letter and waits for its frame: the next command
    // goes once it has given the frame up.
    kbrn.Beep();
    return GoTo(kbrn, 200, 3000);
  }
  if (!Send(kbrn, length, shortCode, RunFailure)) return;
  texts::ShowRunStatus(kbrn, sent);
  AwaitReply(kbrn, 2000);
}

// 303/304: the program result, once more after a further second when late.
void ReadProgramResult(app::TKbrn& kbrn, bool lastChance) {
  const std::optional<int> count = Receive(kbrn, kResultReplyLength);
  if (!count) return;
  if (*count == 1) {
    kbrn.Run.Reply = kbrn.Frame.Byte(1);
    return GoTo(kbrn, 310, StepDelay(kbrn, 100));
  }
  if (lastChance) return RunFailure(kbrn, 45);
  AwaitReply(kbrn, 1000);
}

// 310: judge the program result.
void JudgeProgramResult(app::TKbrn& kbrn) {
  const std::uint8_t reply = kbrn.Run.Reply;
  switch (ClassifyActionResult(command::kProgramCard, reply)) {
    case ActionResult::Done:
      texts::ShowRunStatus(kbrn, texts::RunStatus::ProgramOk);
      store::TransportCodeFromKey2(kbrn);
      EndStationAction(kbrn, ActionEnd::Ok);
      // At the device's pace the card is recorded at once; "CARD PROGRAM OK." stays
      // until the card cycle's own text.
      GoTo(kbrn, 320, StepDelay(kbrn, 2000));
      break;
    case ActionResult::Failed: ActionFailure(kbrn, texts::RunStatus::ProgramError); break;
    case ActionResult::WrongTransportCode:
      ActionFailure(kbrn, texts::RunStatus::WrongTransportCode);
      break;
    case ActionResult::Integrity:
      IntegrityReply(kbrn);
      GoTo(kbrn, 600, 1000);  // the request stays: the idle tick sends it again
      break;
    case ActionResult::CardProgrammingError:
      EndStationAction(kbrn, FailedWith(reply, texts::RunStatus::ProgramError));
      kbrn.Beep();
      texts::ShowRunMessage(kbrn, "Card program error:" + RightAligned5(reply));
      Advance(kbrn, 3000);
      break;
    case ActionResult::ProtocolError: RunFailure(kbrn, reply); break;
  }
}

// 403/503: the delete or modify result, which must be there after 2 s.
void JudgeResult(app::TKbrn& kbrn, char command, int missingCode, texts::RunStatus okText,
                 texts::RunStatus failedText, auto onDone, auto onProtocolError) {
  if (!ReceiveWhole(kbrn, kResultReplyLength, missingCode, RunFailure)) return;
  const std::uint8_t reply = kbrn.Frame.Byte(1);
  switch (ClassifyActionResult(command, reply)) {
    case ActionResult::Done:
      texts::ShowRunStatus(kbrn, okText);
      onDone();
      EndStationAction(kbrn, ActionEnd::Ok);
      GoTo(kbrn, 200, StepDelay(kbrn, 2000));
      break;
    case ActionResult::Failed: ActionFailure(kbrn, failedText); break;
    case ActionResult::WrongTransportCode:
      ActionFailure(kbrn, texts::RunStatus::WrongTransportCode);
      break;
    case ActionResult::Integrity:
      IntegrityReply(kbrn);
      GoTo(kbrn, 600, 100);
      break;
    case ActionResult::CardProgrammingError:
    case ActionResult::ProtocolError: onProtocolError(reply); break;
  }
}

}  // namespace

bool RunCardActionState(app::TKbrn& kbrn, int state) {
  switch (state) {
    // --- program ---
    case 300: CheckBeforeAction(kbrn, StationAction::Program, 41); return true;
    case 301: SendCommand(kbrn, command::kProgramCard, 42, 300, RunFailure); return true;
    case 302:
      KeepReservedSerial(kbrn);
      SendFrame(kbrn, BuildProgramFrame(kbrn), kProgramFrameLength, 43,
                texts::RunStatus::ProgrammingCard);
      return true;
    case 303: ReadProgramResult(kbrn, false); return true;
    case 304: ReadProgramResult(kbrn, true); return true;
    case 310: JudgeProgramResult(kbrn); return true;
    case 311: ActionFailure(kbrn, texts::RunStatus::ProgramError); return true;
    case 320:
      // The record is the card as sent, with the transport code the card took.
      NoteRecorded(
          kbrn, store::RecordProgrammedCard(kbrn, card::ProgrammedChipWords(ChipWordsSent(kbrn))));
      // A workfile notice (full workfile, ...) stays readable for 5 s.
      Advance(kbrn, texts::NoticeStanding(kbrn) ? 5000 : StepDelay(kbrn, 100));
      return true;
    case 321: GoTo(kbrn, 200, StepDelay(kbrn, 100)); return true;
    // --- delete ---
    case 400: CheckBeforeAction(kbrn, StationAction::Delete, 51); return true;
    case 401: SendCommand(kbrn, command::kDeleteCard, 52, 300, RunFailure); return true;
    case 402:
      BuildDeleteFrame(kbrn);
      SendFrame(kbrn, std::nullopt, kDeleteFrameLength, 53, texts::RunStatus::DeletingCard);
      return true;
    case 403:
      JudgeResult(
          kbrn, command::kDeleteCard, 54, texts::RunStatus::DeleteOk, texts::RunStatus::DeleteError,
          [&kbrn] {
            const auto remembered = kbrn.Workfile.RememberedSerial;
            store::DeleteCardRecord(kbrn, remembered.ser0, remembered.ser1);
          },
          [&kbrn](std::uint8_t) { RunFailure(kbrn, 56); });
      return true;
    // --- modify ---
    case 500: CheckBeforeAction(kbrn, StationAction::Modify, 61); return true;
    case 501: SendCommand(kbrn, command::kModifyCard, 62, 200, RunFailure); return true;
    case 502:
      SendFrame(kbrn, BuildModifyFrame(kbrn), kModifyFrameLength, 63,
                texts::RunStatus::ModifyingCard);
      return true;
    case 503:
      JudgeResult(
          kbrn, command::kModifyCard, 64, texts::RunStatus::ModifyOk, texts::RunStatus::ModifyError,
          [&kbrn] { store::RecordProgrammedCard(kbrn, ChipWordsSent(kbrn)); },
          [&kbrn](std::uint8_t reply) { RunFailure(kbrn, reply); });
      return true;
    default: return false;
  }
}

}  // namespace kb::programmer
