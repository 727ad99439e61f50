// The production station: the card action or key store followed from its start to its
// outcome and counted; the journal, with what its writes did shown in the panel and the
// lines the disk refused written again; and the batch rules of the station's options
// (serials that advance, blank cards programmed on insertion and the stops that halt
// them until F8, recorded serials refused, a restarted station resuming above the cards
// it recorded).
#include "programmer/window/Station.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/KeyCheck.h"
#include "card/ReadBack.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "line/Outbox.h"
#include "programmer/window/CardFrames.h"
#include "programmer/window/LineSteps.h"
#include "store/DiskName.h"
#include "store/JournalRecovery.h"
#include "store/NextSerial.h"
#include "store/window/EntryFields.h"
#include "texts/BatchTexts.h"
#include "texts/FixedTexts.h"
#include "texts/LineTexts.h"
#include "texts/Notices.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

// The journal's result for a program or modify whose words could not be journalled.
constexpr std::string_view kNotSentUntraced = "not sent: the journal cannot be written";

// --- the journal ---

// Shows what a journal write did. A damaged journal kept aside is said like a damaged
// workfile. Lines that could not be written stay in memory and the panel keeps counting
// them; when cards are only in memory too (the same full disk failed the workfile save
// first), the panel keeps saying that, losing cards matters more, and the journal's
// failure joins its hint.
void ReportJournal(app::TKbrn& kbrn, const store::JournalAppend& append) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  if (!append.damagedKeptAs.empty()) {
    std::string journal = store::DiskNameText(append.damagedKeptAs);
    journal.resize(journal.rfind('.'));  // the name it had: without ".damaged"
    texts::RaiseNotice(kbrn, texts::BatchTextIn(texts::BatchText::JournalDamaged, language),
                       journal + ": " +
                           texts::BatchTextIn(texts::BatchText::JournalKeptAs, language, 0,
                                              store::DiskNameText(append.damagedKeptAs)));
  }
  if (append.written.Ok()) return;
  if (kbrn.Workfile.UnsavedCards > 0) {
    texts::AddToPanelDetail(kbrn, append.written.error);
    return;
  }
  const int kept = kbrn.Station.journal.Kept();
  if (kept == 0) return texts::ShowFileNotWritten(kbrn, append.written.error);
  texts::ShowProblem(
      kbrn, texts::BatchTextIn(texts::BatchText::JournalNotSaved, language, kept),
      texts::JoinSentences(append.written.error,
                           texts::BatchTextIn(texts::BatchText::JournalRetry, language)));
}

// The unfinished-card notice's word for an action as the journal names it.
texts::BatchText ActionWord(const std::string& action) {
  if (action == JournalActionName(StationAction::Modify)) return texts::BatchText::ActionModify;
  if (action == JournalActionName(StationAction::Delete)) return texts::BatchText::ActionDelete;
  return texts::BatchText::ActionProgram;
}

// A journal entry for `action` in the open workfile through the chosen port.
store::JournalEntry NewEntry(app::TKbrn& kbrn, StationAction action) {
  store::JournalEntry entry;
  entry.action = JournalActionName(action);
  entry.workfile = kbrn.Workfile.OpenName.value_or("");
  entry.port = kbrn.Cpsp.Text();
  return entry;
}

// Whether the line's outbox holds on the disk what this station made (no line: nothing
// to hold); tried again first when it does not.
bool OutboxOnDisk(app::TKbrn& kbrn) {
  line::Outbox& outbox = kbrn.Line.outbox;
  return !kbrn.Line.On() || outbox.Persisted() || outbox.Retry(kbrn.WriteHook).Ok();
}

std::string WaitingForOutboxText() {
  return "Cannot write \"" + std::string(line::kOutboxFileName) +
         "\": the journal's lines wait with its own";
}

// Appends the entry, stamped now, to the journal when the journal is on, after the
// lines kept from earlier failures; a line that cannot be written is kept and counted in
// the panel (a standing message) until it is.
void WriteJournal(app::TKbrn& kbrn, store::JournalEntry entry) {
  entry.time = kbrn.GetClock().LocalNow();
  entry.utcOffsetMinutes = kbrn.GetClock().UtcOffsetMinutes();
  // The line's registry records every attempt, journal or not.
  QueueAttempt(kbrn, entry);
  if (kbrn.Station.options.journal) {
    // On a line the journal never holds a line that the outbox on the disk lacks: the
    // registry could never learn it. It waits in memory with the outbox's.
    if (!OutboxOnDisk(kbrn)) {
      kbrn.Station.journal.Keep(entry);
      store::JournalAppend waiting;
      waiting.written.error = WaitingForOutboxText();
      ReportJournal(kbrn, waiting);
    } else {
      ReportJournal(kbrn,
                    kbrn.Station.journal.Append(kbrn.GetHost().workDir, entry, kbrn.WriteHook));
    }
  }
  SendAttempt(kbrn, entry);
}

// Writes the entry as the line of an action's outcome: the one place where an outcome
// and a verify become the journal's words.
void WriteOutcomeLine(app::TKbrn& kbrn, store::JournalEntry entry, const ActionOutcome& outcome,
                      Verify verify) {
  entry.result = JournalResultText(outcome);
  entry.verify = JournalVerifyName(verify);
  WriteJournal(kbrn, std::move(entry));
}

// --- the batch ---

std::string WordOf(const controls::Edit& field) {
  return card::FormatWordText(card::ReadWordField(field));
}

bool InManualEntry(const app::TKbrn& kbrn) {
  return kbrn.RGem.ItemIndex() == app::kModeManualEntry;
}

bool ProgramsOnInsertion(const app::TKbrn& kbrn) {
  const app::StationOptions& options = kbrn.Station.options;
  return options.advanceSerial && options.autoProgram && InManualEntry(kbrn);
}

std::string EntrySerial(app::TKbrn& kbrn) {
  return texts::SerialText(WordOf(kbrn.Ens1), WordOf(kbrn.Ens0));
}

// Stops programming on insertion, when it is on, until F8; `detail` says what happened.
// With `announce` the stop is shown at once with a beep; otherwise the run has just shown
// its own text for it, and the stop stands from the panel's next blank status on.
// `mayHold` is a serial number that F8 must not go on with.
void StopAutoProgram(app::TKbrn& kbrn, texts::StopCause cause, std::string detail, bool announce,
                     std::optional<store::SerialNumber> mayHold = std::nullopt) {
  if (!ProgramsOnInsertion(kbrn)) return;
  AutoProgramStop& stop = kbrn.Station.autoStop;
  stop = {.cause = cause, .detail = std::move(detail), .mayHold = mayHold};
  if (announce) {
    const texts::Language language = texts::CurrentLanguage(kbrn);
    texts::ShowProblem(kbrn, texts::StopPanelText(cause, language),
                       texts::StopHintText(cause, stop.detail, language));
  }
}

// SER_0 moves to the next serial number above `from` that the workfile does not hold; at
// the top of the range the panel says so and programming on insertion stops. `then` runs
// once SER_0 has moved (or could not): with a registry, when its answer is there.
void MoveSer0Above(app::TKbrn& kbrn, std::uint16_t from,
                   const std::function<void(app::TKbrn&)>& then = {}) {
  const bool byRegistry =
      MoveSer0ByRegistry(kbrn, from, [then](app::TKbrn& k, RegistryAdvance advance) {
        switch (advance) {
          case RegistryAdvance::Moved: break;
          case RegistryAdvance::NoneAbove:
            StopAutoProgram(k, texts::StopCause::NoSerialAbove, EntrySerial(k), false);
            break;
          case RegistryAdvance::Away:
            StopAutoProgram(k, texts::StopCause::NoRegistry, EntrySerial(k) + ": " + k.Line.reason,
                            false);
            break;
        }
        if (then) then(k);
      });
  if (byRegistry) return;
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  auto next = store::NextFreeSer0(kbrn.Workfile, from, ser1, kbrn.CBsn.Checked());
  while (next && MayHoldSerial(kbrn, *next, ser1))
    next = store::NextFreeSer0(kbrn.Workfile, *next, ser1, kbrn.CBsn.Checked());
  if (next) {
    card::ShowSer0(kbrn, card::FormatWordText(*next));
  } else {
    texts::ShowNotice(kbrn, texts::Notice::NoSerialAbove);
    StopAutoProgram(kbrn, texts::StopCause::NoSerialAbove, EntrySerial(kbrn), false);
  }
  if (then) then(kbrn);
}

store::SerialNumber EntrySerialNumber(app::TKbrn& kbrn) {
  return {card::ReadWordField(kbrn.Ens0), card::ReadWordField(kbrn.Ens1)};
}

// F8 after a card that read back otherwise: that card is recorded and may hold the serial
// number it was sent, so the batch does not go on with it. SER_0 still on it moves to the
// next free serial number above, as after a good card; when it cannot (none is free
// above, the registry is away), programming on insertion stays stopped until SER_0 has
// changed, and says so once the move's own message has gone.
void MoveOffSerial(app::TKbrn& kbrn, store::SerialNumber mayHold) {
  if (EntrySerialNumber(kbrn) != mayHold) return;
  if (!kbrn.Station.options.advanceSerial || !InManualEntry(kbrn)) return;
  MoveSer0Above(kbrn, mayHold.ser0, [mayHold](app::TKbrn& k) {
    if (EntrySerialNumber(k) != mayHold) return;
    StopAutoProgram(k, texts::StopCause::ChangeSer0, EntrySerial(k), false, mayHold);
  });
}

// What a program's end means for the batch: a failed or mismatched card stops
// programming on insertion; a card done, recorded and not read back otherwise moves
// SER_0 on (advance_serial, Manual Entry).
void AfterProgram(app::TKbrn& kbrn, const PendingAction& pending, const ActionOutcome& outcome,
                  Verify verify) {
  if (pending.action != StationAction::Program) return;
  const std::string serial = texts::SerialText(pending.entry.ser1, pending.entry.ser0);
  const std::uint16_t ser0 = card::ParseWordText(pending.entry.ser0);
  // A card sent its data without a known outcome may hold the serial: the batch goes on
  // above it, and it is never sent again by itself.
  const bool mayHold = pending.sent && OutcomeUnknown(outcome);
  if (mayHold) {
    NoteMayHold(kbrn, ser0, card::ParseWordText(pending.entry.ser1));
    if (kbrn.Station.options.advanceSerial && InManualEntry(kbrn) &&
        card::ReadWordField(kbrn.Ens0) == ser0)
      MoveSer0Above(kbrn, ser0);
  }
  if (outcome.end == ActionEnd::Failed)
    return StopAutoProgram(kbrn, texts::StopCause::ActionFailed,
                           serial + ": " + JournalResultText(outcome), false);
  if (verify == Verify::Mismatch)
    return StopAutoProgram(kbrn, texts::StopCause::VerifyMismatch, serial, false,
                           store::SerialNumber{ser0, card::ParseWordText(pending.entry.ser1)});
  if (outcome.end != ActionEnd::Ok || !kbrn.Station.options.advanceSerial || !InManualEntry(kbrn))
    return;
  // Programmed but not recorded (the workfile refused it): the card holds the serial all
  // the same, so the batch goes on above it.
  if (!pending.recorded) NoteMayHold(kbrn, ser0, card::ParseWordText(pending.entry.ser1));
  if (pending.recorded || card::ReadWordField(kbrn.Ens0) == ser0) MoveSer0Above(kbrn, ser0);
}

// --- the action ---

std::string MethodName(const controls::ComboBox& box) {
  const auto items = texts::FixedComboItems(box.Name());
  const int index = box.ItemIndex();
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return std::string(items[static_cast<std::size_t>(index)]);
}

// Closes the open action with its outcome: counted, journalled, handed to the batch.
void Finish(app::TKbrn& kbrn, const ActionOutcome& outcome, Verify verify = Verify::None) {
  app::StationState& station = kbrn.Station;
  if (!station.pending) return;
  PendingAction pending = std::move(*station.pending);
  station.pending.reset();
  HoldRegistrySends(kbrn);
  // A serial reserved in the line's registry is settled first: the line says its fate.
  ActionOutcome settled = outcome;
  SettleReservation(kbrn, pending, settled);
  if (IsCardAction(pending.action))
    station.counters.Count(settled.end, verify, pending.sent.has_value());
  WriteOutcomeLine(kbrn, pending.entry, settled, verify);
  AfterProgram(kbrn, pending, settled, verify);
  ReleaseRegistrySends(kbrn);
}

// A program or modify done and waiting: the card cycle has read the card back.
void VerifyReadBack(app::TKbrn& kbrn) {
  const std::optional<PendingAction>& pending = kbrn.Station.pending;
  if (!pending || !pending->done || !pending->sent) return;
  const bool mismatch = MarkReadBackDifferences(kbrn, *pending->sent);
  if (mismatch) texts::ShowNotice(kbrn, texts::Notice::VerifyError);
  Finish(kbrn, ActionEnd::Ok, mismatch ? Verify::Mismatch : Verify::Match);
}

}  // namespace

bool MayHoldSerial(const app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  return kbrn.Station.mayHold.contains({ser0, ser1});
}

void NoteMayHold(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  kbrn.Station.mayHold.emplace(ser0, ser1);
}

void WriteStationJournal(app::TKbrn& kbrn, store::JournalEntry entry) {
  WriteJournal(kbrn, std::move(entry));
}

void BeginStationAction(app::TKbrn& kbrn, StationAction action) {
  EndStationAction(kbrn, ActionEnd::Abandoned);
  PendingAction pending;
  pending.action = action;
  pending.entry = NewEntry(kbrn, action);
  if (action == StationAction::Delete) {
    pending.entry.ser0 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser0);
    pending.entry.ser1 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser1);
  }
  kbrn.Station.pending = std::move(pending);
}

namespace {

// The key whose four words begin at `first` among the chip words sent.
std::uint64_t KeySent(const card::ChipWords& words, int first) {
  std::array<std::uint16_t, 4> key{};
  std::copy_n(words.begin() + first, key.size(), key.begin());
  return card::KeyFromWords(key);
}

}  // namespace

bool AnnounceSending(app::TKbrn& kbrn, const std::optional<card::ChipWords>& chipWords) {
  if (!kbrn.Station.pending) return true;
  PendingAction& pending = *kbrn.Station.pending;
  if (chipWords &&
      (pending.action == StationAction::Program || pending.action == StationAction::Modify)) {
    const card::ReadBackWords sent = card::ReadBackWordsOf(*chipWords);
    pending.sent = sent;
    pending.chipWords = chipWords;
    pending.entry.config = card::FormatWordText(sent[0]);
    pending.entry.ser0 = card::FormatWordText(sent[1]);
    pending.entry.ser1 = card::FormatWordText(sent[2]);
  }
  if (pending.chipWords && pending.action == StationAction::Program) {
    pending.entry.key1Method = MethodName(kbrn.Ckg1);
    pending.entry.key2Method = MethodName(kbrn.Ckg2);
    pending.entry.key1Check = card::KeyCheckText(KeySent(*pending.chipWords, card::word::Key1));
    pending.entry.key2Check = card::KeyCheckText(KeySent(*pending.chipWords, card::word::Key2));
  }
  store::JournalEntry started = pending.entry;
  started.result = store::kResultStarted;
  WriteJournal(kbrn, std::move(started));
  // A production station (serials that advance, or a line) never gives a chip words that
  // no file on the disk could trace if the program died now: not with the journal
  // refused, nor with the line's outbox. Without those options the journal only appends.
  const app::StationOptions& options = kbrn.Station.options;
  const bool traced = (!options.journal || kbrn.Station.journal.Kept() == 0) &&
                      (!kbrn.Line.On() || kbrn.Line.outbox.Persisted());
  if (traced || !pending.chipWords || !(options.advanceSerial || kbrn.Line.On())) return true;
  pending.sent.reset();
  pending.chipWords.reset();
  Finish(kbrn, ActionOutcome(ActionEnd::Refused, "", std::string(kNotSentUntraced)));
  return false;
}

card::ChipWords ChipWordsSent(app::TKbrn& kbrn) {
  const std::optional<PendingAction>& pending = kbrn.Station.pending;
  if (pending && pending->chipWords) return *pending->chipWords;
  return card::ReadChipWords(kbrn);
}

void EndStationAction(app::TKbrn& kbrn, const ActionOutcome& outcome) {
  std::optional<PendingAction>& pending = kbrn.Station.pending;
  if (!pending) return;
  if (outcome.end == ActionEnd::Ok && pending->sent) {
    pending->done = true;  // the card cycle's read-back finishes it
    return;
  }
  // Done already: the card holds what the programmer said it wrote, read back or not.
  if (pending->done) return Finish(kbrn, ActionEnd::Ok);
  Finish(kbrn, outcome);
}

void NoteRecorded(app::TKbrn& kbrn, store::RecordOutcome recorded) {
  if (kbrn.Station.pending) kbrn.Station.pending->recorded = store::TableChanged(recorded);
}

bool ReadBackDue(const app::TKbrn& kbrn) {
  return kbrn.Station.pending && kbrn.Station.pending->done;
}

void NoteSlotAnswer(app::TKbrn& kbrn, CardPresence presence, bool wasAbsent) {
  switch (presence) {
    case CardPresence::Absent:
      EndStationAction(kbrn, ActionEnd::Abandoned);  // the card went before its read-back
      break;
    case CardPresence::Present: kbrn.Station.cardAppeared = wasAbsent; break;
    case CardPresence::ProtocolError: break;
  }
}

void StationCardRead(app::TKbrn& kbrn) {
  VerifyReadBack(kbrn);
  if (kbrn.Station.cardAppeared) {
    kbrn.Station.cardAppeared = false;
    ProgramOnInsertion(kbrn);
  }
}

namespace {

// PROGRAM is refused before anything is sent: beep and notice, the request dropped, a
// journal line with the notice's English text.
bool RefuseProgram(app::TKbrn& kbrn, texts::Notice notice, std::uint16_t ser0, std::uint16_t ser1,
                   std::string detail = {}) {
  kbrn.Run.PendingRequest = Request::None;
  texts::ShowProblem(kbrn, std::string(texts::NoticeText(notice, texts::CurrentLanguage(kbrn))),
                     std::move(detail));
  store::JournalEntry entry = NewEntry(kbrn, StationAction::Program);
  entry.ser0 = card::FormatWordText(ser0);
  entry.ser1 = card::FormatWordText(ser1);
  entry.config = WordOf(kbrn.Encw);
  WriteOutcomeLine(kbrn, std::move(entry), RefusedWith(notice), Verify::None);
  return true;
}

}  // namespace

bool RefuseRecordedSerial(app::TKbrn& kbrn) {
  if (!kbrn.Station.options.refuseRecordedSerial || !InManualEntry(kbrn)) return false;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  if (!store::HoldsCard(kbrn.Workfile, ser0, ser1)) return false;
  return RefuseProgram(kbrn, texts::Notice::SerialRecorded, ser0, ser1);
}

bool RefuseUnrecordable(app::TKbrn& kbrn) {
  if (!kbrn.Station.options.advanceSerial || !InManualEntry(kbrn)) return false;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  // SER_0 FFFF marks the workfile's end line: a card programmed with it could never be
  // recorded, and the next one would be programmed with it again.
  if (ser0 == store::kEndSerial)
    return RefuseProgram(kbrn, texts::Notice::SerialReserved, ser0, ser1);
  if (kbrn.Workfile.CardCount < store::kMaxCards || store::HoldsCard(kbrn.Workfile, ser0, ser1))
    return false;
  return RefuseProgram(kbrn, texts::Notice::WorkfileFull, ser0, ser1);
}

bool RefuseMayHoldSerial(app::TKbrn& kbrn) {
  // On a line the reservation step refuses it (and a MODIFY to it as well).
  if (!kbrn.Station.options.advanceSerial || kbrn.Line.On() || !InManualEntry(kbrn)) return false;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  if (!MayHoldSerial(kbrn, ser0, ser1)) return false;
  return RefuseProgram(
      kbrn, texts::Notice::SerialRecorded, ser0, ser1,
      texts::LineTextIn(texts::LineText::MayHoldDetail, texts::CurrentLanguage(kbrn),
                        texts::SerialText(card::FormatWordText(ser1), card::FormatWordText(ser0))));
}

void ResumeSerial(app::TKbrn& kbrn) {
  if (!kbrn.Station.options.advanceSerial || !InManualEntry(kbrn)) return;
  if (ResumeByRegistry(kbrn)) return;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  const auto last = store::LastRecordedSer0(kbrn.Workfile, ser1);
  if (last && *last >= ser0) return MoveSer0Above(kbrn, *last);
  if (store::HoldsCard(kbrn.Workfile, ser0, ser1) || MayHoldSerial(kbrn, ser0, ser1))
    MoveSer0Above(kbrn, ser0);
}

void ProgramOnInsertion(app::TKbrn& kbrn) {
  if (!ProgramsOnInsertion(kbrn)) return;
  // SER_0 is about to change (the registry's answer to advance_serial's step is
  // awaited): the card is judged once it has.
  if (WaitsForRegistry(kbrn)) {
    kbrn.Line.programWhenAnswered = true;
    return;
  }
  if (kbrn.Bprg.Tag() != app::kRoleProgram || !kbrn.Bprg.Enabled()) return;
  if (!store::CardIsBlank(kbrn)) return texts::ShowNotice(kbrn, texts::Notice::BlankCardWanted);
  const AutoProgramStop& stop = kbrn.Station.autoStop;
  if (stop.Stopped()) {
    // The card stays blank: say again why, so that the operator looks up.
    const texts::Language language = texts::CurrentLanguage(kbrn);
    return texts::ShowProblem(kbrn, texts::StopPanelText(stop.cause, language),
                              texts::StopHintText(stop.cause, stop.detail, language));
  }
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  // No card can be recorded with SER_0 FFFF: the card stays blank until SER_0 changes.
  if (ser0 == store::kEndSerial) return texts::ShowNotice(kbrn, texts::Notice::SerialReserved);
  const bool recorded = store::HoldsCard(kbrn.Workfile, ser0, ser1);
  if (recorded || MayHoldSerial(kbrn, ser0, ser1))
    return StopAutoProgram(kbrn, texts::StopCause::SerialRecorded, EntrySerial(kbrn), true);
  // A card that the workfile could not take is not programmed: it would leave the
  // batch with a card on no record, and the next one with the same serial.
  if (kbrn.Workfile.CardCount >= store::kMaxCards)
    return StopAutoProgram(kbrn, texts::StopCause::WorkfileFull, EntrySerial(kbrn), true);
  kbrn.Bprg.Click();
}

void AcknowledgeAutoProgramStop(app::TKbrn& kbrn) {
  AutoProgramStop& stop = kbrn.Station.autoStop;
  if (!stop.Stopped()) return;
  const std::string shown = texts::StopPanelText(stop.cause, texts::CurrentLanguage(kbrn));
  const std::optional<store::SerialNumber> mayHold = stop.mayHold;
  stop = {};
  texts::WithdrawMessages(kbrn, {shown});
  if (mayHold) MoveOffSerial(kbrn, *mayHold);
}

bool WriteKeptJournalLines(app::TKbrn& kbrn) {
  store::JournalWriter& journal = kbrn.Station.journal;
  if (journal.Kept() == 0) return true;
  if (!OutboxOnDisk(kbrn)) return false;
  ReportJournal(kbrn, journal.WriteKept(kbrn.GetHost().workDir, kbrn.WriteHook));
  return journal.Kept() == 0;
}

void ReportUnfinishedAction(app::TKbrn& kbrn) {
  const store::Workfile& workfile = kbrn.Workfile;
  // An action under way in this program is not unfinished: it is still going on.
  if (!kbrn.Station.options.journal || kbrn.Station.pending || !workfile.OpenName ||
      workfile.Blocked != store::RecordBlock::None)
    return;
  // Every serial a card was given, or may have been given, is never handed out again by
  // a batch or a line (which alone hand serials out).
  if (kbrn.Station.options.advanceSerial || kbrn.Line.On())
    for (const auto& [ser0, ser1] :
         store::SerialsCardsMayHold(kbrn.GetHost().workDir, *workfile.OpenName, kbrn.WriteHook))
      NoteMayHold(kbrn, ser0, ser1);
  auto unfinished = store::FindUnfinishedAttempt(kbrn.GetHost().workDir, *workfile.OpenName);
  if (!unfinished) return;
  store::JournalEntry& entry = unfinished->entry;
  if (unfinished->closed) return;  // said before
  const texts::Language language = texts::CurrentLanguage(kbrn);
  const std::string serial = texts::SerialText(entry.ser1, entry.ser0);
  texts::RaiseNotice(
      kbrn, texts::BatchTextIn(texts::BatchText::UnfinishedCard, language, 0, serial),
      unfinished->fileName + ", " + unfinished->startedAt + ", " + serial + ": " +
          texts::BatchTextIn(texts::BatchText::UnfinishedAction, language, 0,
                             texts::BatchTextIn(ActionWord(entry.action), language)) +
          " " + texts::BatchTextIn(texts::BatchText::UnfinishedCheck, language));
  entry.result = store::kResultInterrupted;
  entry.verify.clear();
  WriteJournal(kbrn, std::move(entry));
}

}  // namespace kb::programmer
