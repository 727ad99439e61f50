/*
 * Follows one card action or key store from its start to its outcome, writes both to the journal,
 * and applies the batch rules that depend on how it ended. The open action sits in `kbrn.Pending`:
 * it is begun, announced just before its data frame goes out, then marked done, failed or closed,
 * and every outcome passes through `Finish`. A program or modify reported done stays open until
 * the card is read back and compared with the words noted at the announcement. `Finish` then
 * counts it, writes its line and lets the batch advance SER_0 or stop. `kbrn.AutoStop` holds the
 * reason for a stop until the operator acknowledges it.
 */
#include "programmer/window/StationSteps.h"

#include <string>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/KeyCheck.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "line/window/LineSteps.h"
#include "store/DiskName.h"
#include "store/Journal.h"
#include "store/NextSerial.h"
#include "store/window/EntryFields.h"
#include "texts/BatchTexts.h"
#include "texts/FixedTexts.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"
#include "texts/StationTexts.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

std::string WordOf(const controls::Edit& field) {
  return card::FormatWordText(card::ReadWordField(field));
}

// Builds the key from the fields as they stand at the call, so the result is the key sent only
// while nobody has changed them.
std::uint64_t KeyOf(app::TKbrn& kbrn, card::KeyList list) {
  std::array<std::uint16_t, 4> words{};
  const auto fields = kbrn.KeyFields(list);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = card::ReadWordField(*fields[i]);
  return card::KeyFromWords(words);
}

// The name comes from the fixed item list, not from the box's text. No selection or an index past
// the list gives an empty name.
std::string MethodName(const controls::ComboBox& box) {
  const auto items = texts::FixedComboItems(box.Name());
  const int index = box.ItemIndex();
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return std::string(items[static_cast<std::size_t>(index)]);
}

// Shows what a journal write did. A damaged journal kept aside is said like a damaged
// workfile. Lines that could not be written stay in memory and the panel keeps counting
// them; when cards are only in memory too (the same full disk failed the workfile save
// first), the panel keeps saying that, losing cards matters more, and the journal's
// failure joins its hint.
void ReportJournal(app::TKbrn& kbrn, const store::JournalAppend& append) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  if (!append.damagedKeptAs.empty()) {
    std::string journal = store::DiskNameText(append.damagedKeptAs);
    // Cuts at the last dot, so a name like "a.b.damaged" becomes "a.b". The kept name must contain
    // a dot.
    journal.resize(journal.rfind('.'));  // the name it had: without ".damaged"
    texts::RaiseNotice(kbrn, texts::BatchTextIn(texts::BatchText::JournalDamaged, language),
                       journal + ": " +
                           texts::BatchTextIn(texts::BatchText::JournalKeptAs, language, 0,
                                              store::DiskNameText(append.damagedKeptAs)));
  }
  // One append can both set a damaged journal aside and fail to write, so the notice above does
  // not end the report.
  if (append.written.Ok()) return;
  if (kbrn.Workfile.UnsavedCards > 0) {
    texts::AddToPanelDetail(kbrn, append.written.error);
    return;
  }
  // With nothing kept there is no line to count or retry, so the plain file failure is shown
  // instead.
  if (kbrn.Journal.Kept() == 0) return texts::ShowFileNotWritten(kbrn, append.written.error);
  texts::ShowProblem(
      kbrn, texts::BatchTextIn(texts::BatchText::JournalNotSaved, language, kbrn.Journal.Kept()),
      texts::JoinSentences(append.written.error,
                           texts::BatchTextIn(texts::BatchText::JournalRetry, language)));
}

// Leaves time, result and serial number unset: `WriteJournal` stamps the time, the callers fill in
// the rest.
store::JournalEntry NewEntry(app::TKbrn& kbrn, StationAction action) {
  store::JournalEntry entry;
  entry.action = JournalActionName(action);
  entry.workfile = kbrn.Workfile.OpenName.value_or("");
  entry.port = kbrn.Cpsp.Text();
  return entry;
}

bool InManualEntry(const app::TKbrn& kbrn) {
  return kbrn.RGem.ItemIndex() == app::kModeManualEntry;
}

bool ProgramsOnInsertion(const app::TKbrn& kbrn) {
  // `advanceSerial` is needed as well as `autoProgram`: without it SER_0 would stay at the serial
  // just programmed when the next blank card arrives.
  return kbrn.Station.advanceSerial && kbrn.Station.autoProgram && InManualEntry(kbrn);
}

std::string EntrySerial(app::TKbrn& kbrn) {
  return texts::SerialText(WordOf(kbrn.Ens1), WordOf(kbrn.Ens0));
}

// Stops programming on insertion, when it is on, until F8; `detail` says what happened.
// With `announce` the stop is shown at once with a beep; otherwise the run has just shown
// its own text for it, and the stop stands from the panel's next blank status on.
void StopAutoProgram(app::TKbrn& kbrn, texts::StopCause cause, std::string detail, bool announce) {
  if (!ProgramsOnInsertion(kbrn)) return;
  // A newer stop replaces an older one, so the panel explains the latest cause.
  kbrn.AutoStop = {cause, std::move(detail)};
  if (announce) {
    const texts::Language language = texts::CurrentLanguage(kbrn);
    texts::ShowProblem(kbrn, texts::StopPanelText(cause, language),
                       texts::StopHintText(kbrn.AutoStop.detail, language));
  }
}

// SER_0 moves to the next serial number above `from` that the workfile does not hold; at
// the top of the range the panel says so and programming on insertion stops.
void MoveSer0Above(app::TKbrn& kbrn, std::uint16_t from) {
  // The registry goes first; the workfile is searched only when it returns false.
  if (line::MoveSer0ByRegistry(kbrn, from)) return;
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  const auto next = store::NextFreeSer0(kbrn.Workfile, from, ser1, kbrn.CBsn.Checked());
  if (next) return card::ShowSer0(kbrn, card::FormatWordText(*next));
  // SER_0 is left unchanged here, so the stop's detail names the serial number still in the
  // fields. The stop is not announced, which leaves this notice on the panel.
  texts::ShowNotice(kbrn, texts::Notice::NoSerialAbove);
  StopAutoProgram(kbrn, texts::StopCause::NoSerialAbove, EntrySerial(kbrn), false);
}

// What a program's end means for the batch: a failed or mismatched card stops
// programming on insertion; a card done, recorded and not read back otherwise moves
// SER_0 on.
void AfterProgram(app::TKbrn& kbrn, const PendingAction& pending, ActionEnd end, Verify verify) {
  if (pending.action != StationAction::Program) return;
  // Taken from the entry, because the fields may have been edited since the card was sent.
  const std::string serial = texts::SerialText(pending.entry.ser1, pending.entry.ser0);
  if (end == ActionEnd::Failed)
    return StopAutoProgram(kbrn, texts::StopCause::ActionFailed,
                           serial + ": " + pending.entry.result, false);
  if (verify == Verify::Mismatch)
    return StopAutoProgram(kbrn, texts::StopCause::VerifyMismatch, serial, false);
  // An abandoned program gets past all three tests: it neither stops the batch nor moves SER_0. A
  // card that did not change the workfile's table also leaves SER_0 where it is.
  if (end == ActionEnd::Ok && pending.recorded && kbrn.Station.advanceSerial && InManualEntry(kbrn))
    MoveSer0Above(kbrn, card::ParseWordText(pending.entry.ser0));
}

// Writes the open entry with its outcome, counts it, and closes it.
void Finish(app::TKbrn& kbrn, ActionEnd end, std::string failure = {},
            Verify verify = Verify::None) {
  if (!kbrn.Pending) return;
  // The action is taken out and cleared before its outcome is handled, so a second call finds
  // nothing open and cannot count or journal it twice.
  PendingAction pending = std::move(*kbrn.Pending);
  kbrn.Pending.reset();
  // The result has to be set before `AfterProgram` runs, which quotes it as the reason for a stop.
  switch (end) {
    case ActionEnd::Ok: pending.entry.result = "ok"; break;
    case ActionEnd::Failed: pending.entry.result = std::move(failure); break;
    case ActionEnd::Abandoned: pending.entry.result = "abandoned"; break;
  }
  pending.entry.verify = JournalVerifyName(verify);
  line::SettleReservation(kbrn, pending, end);
  if (IsCardAction(pending.action)) {
    // A mismatch arrives with `ActionEnd::Ok`, so it must be tested first. A delete that ends ok
    // has no words sent and counts as good without a read-back; a program ending ok with
    // `Verify::None` reaches no counter.
    if (verify == Verify::Mismatch)
      kbrn.Session.CountMismatch();
    else if (end != ActionEnd::Ok)
      kbrn.Session.CountFailed();
    else if (verify == Verify::Match || !pending.sent)
      kbrn.Session.CountGood();
    // Otherwise a program or modify was done but its card never read back (taken out
    // first, or the run failed): nothing shows it good, nor that it failed.
  }
  // Passed as a copy, not moved: `AfterProgram` still reads the serial number and result from this
  // entry.
  WriteJournal(kbrn, pending.entry);
  AfterProgram(kbrn, pending, end, verify);
}

// The red font is also the state of the mark: `ClearVerifyMark` recognises a marked field by it.
void MarkField(app::TKbrn& kbrn, controls::Edit& field, std::uint16_t sent) {
  controls::Font font = field.GetFont();
  font.color = controls::Color::Red;
  field.SetFont(font);
  field.SetHint(texts::StationTextWith(texts::StationText::SentWord, texts::CurrentLanguage(kbrn),
                                       card::FormatWordText(sent)));
}

}  // namespace

void WriteJournal(app::TKbrn& kbrn, store::JournalEntry entry) {
  // Stamped here rather than when the action begins, so the "started" line and the outcome line of
  // one action each carry their own time.
  entry.time = kbrn.GetClock().LocalNow();
  entry.utcOffsetMinutes = kbrn.GetClock().UtcOffsetMinutes();
  if (kbrn.Station.journal)
    ReportJournal(kbrn, kbrn.Journal.Append(kbrn.GetHost().workDir, entry, kbrn.WriteHook));
  line::RecordAttempt(kbrn, entry);
}

bool WriteKeptJournalLines(app::TKbrn& kbrn) {
  if (kbrn.Journal.Kept() == 0) return true;
  ReportJournal(kbrn, kbrn.Journal.WriteKept(kbrn.GetHost().workDir, kbrn.WriteHook));
  // Asked again after the attempt, so a retry that writes only some of the lines still returns
  // false.
  return kbrn.Journal.Kept() == 0;
}

void BeginStationAction(app::TKbrn& kbrn, StationAction action) {
  // Must come before `Pending` is replaced, or the earlier action would be overwritten without an
  // outcome line or a count.
  CloseStationAction(kbrn);
  PendingAction pending;
  pending.action = action;
  pending.entry = NewEntry(kbrn, action);
  // A delete notes no words in `AnnounceSending`, so its serial number has to be filled in here.
  if (action == StationAction::Delete) {
    pending.entry.ser0 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser0);
    pending.entry.ser1 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser1);
  }
  kbrn.Pending = std::move(pending);
}

void AnnounceSending(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  PendingAction& pending = *kbrn.Pending;
  if (pending.action == StationAction::Program || pending.action == StationAction::Modify) {
    card::ReadBackWords sent{};
    // The order must match `CurrentDataFields`, because `VerifyReadBack` compares by index.
    // Positions 0, 1 and 2 are also used below as the entry's config, SER_0 and SER_1.
    const auto fields = std::array<controls::Edit*, card::kReadBackWords>{
        &kbrn.Encw, &kbrn.Ens0, &kbrn.Ens1, &kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3};
    for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = card::ReadWordField(*fields[i]);
    pending.sent = sent;
    pending.entry.config = card::FormatWordText(sent[0]);
    pending.entry.ser0 = card::FormatWordText(sent[1]);
    pending.entry.ser1 = card::FormatWordText(sent[2]);
  }
  if (pending.action == StationAction::Program) {
    pending.entry.key1Method = MethodName(kbrn.Ckg1);
    pending.entry.key2Method = MethodName(kbrn.Ckg2);
    pending.entry.key1Check = card::KeyCheckText(KeyOf(kbrn, card::KeyList::Key1));
    pending.entry.key2Check = card::KeyCheckText(KeyOf(kbrn, card::KeyList::Key2));
  }
  // The result goes on a copy, so the open entry stays without one until `Finish` writes the
  // second line of the attempt.
  store::JournalEntry started = pending.entry;
  started.result = store::kResultStarted;
  WriteJournal(kbrn, std::move(started));
}

void StationActionDone(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  // `sent` is set for a program or modify alone, so a delete or key store is finished at once
  // below.
  if (kbrn.Pending->sent) {
    kbrn.Pending->done = true;  // the card cycle's read-back finishes it
    return;
  }
  Finish(kbrn, ActionEnd::Ok);
}

void StationActionFailed(app::TKbrn& kbrn, std::string_view code, std::string_view text) {
  if (!kbrn.Pending) return;
  // A failure after the programmer reported success does not undo the write: the line says "ok"
  // with no verify, and the failure's code and text are dropped.
  if (kbrn.Pending->done) return Finish(kbrn, ActionEnd::Ok);
  std::string result(code);
  result += ' ';
  result += text;
  Finish(kbrn, ActionEnd::Failed, std::move(result));
}

// Uses the status number as the code and the English text whatever language is shown, so a status
// of value 41 is journalled as "41 " and its English wording.
void StationActionFailedWithStatus(app::TKbrn& kbrn, texts::RunStatus status) {
  StationActionFailed(kbrn, std::to_string(static_cast<int>(status)),
                      texts::RunStatusText(status, texts::Language::English));
}

void StationIntegrityReply(app::TKbrn& kbrn) {
  StationActionFailed(kbrn, "I",
                      texts::NoticeText(texts::Notice::IntegrityError, texts::Language::English));
}

void NoteRecorded(app::TKbrn& kbrn, store::RecordOutcome recorded) {
  // Has to run while the action is still open, since `AfterProgram` reads the flag from the entry
  // `Finish` took out.
  if (kbrn.Pending) kbrn.Pending->recorded = store::TableChanged(recorded);
}

// The current data fields must already show the card just read; called earlier, it would compare
// the sent words with old contents.
void VerifyReadBack(app::TKbrn& kbrn) {
  if (!kbrn.Pending || !kbrn.Pending->done || !kbrn.Pending->sent) return;
  const card::ReadBackWords sent = *kbrn.Pending->sent;
  card::ReadBackWords read{};
  const auto fields = kbrn.CurrentDataFields();
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = card::ReadWordField(*fields[i]);
  const auto differs = card::DifferingWords(sent, read);
  bool mismatch = false;
  // Goes on after the first difference so that each wrong field is marked. If only SER_0 differs,
  // index 1 alone turns red, and that is enough for a mismatch.
  for (std::size_t i = 0; i < differs.size(); ++i) {
    if (!differs[i]) continue;
    mismatch = true;
    MarkField(kbrn, *fields[i], sent[i]);
  }
  if (mismatch) texts::ShowNotice(kbrn, texts::Notice::VerifyError);
  // The end stays Ok on a mismatch because the programmer did report success; the difference is
  // carried by the verify value.
  Finish(kbrn, ActionEnd::Ok, {}, mismatch ? Verify::Mismatch : Verify::Match);
}

void CloseStationAction(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  Finish(kbrn, kbrn.Pending->done ? ActionEnd::Ok : ActionEnd::Abandoned);
}

bool RefuseRecordedSerial(app::TKbrn& kbrn) {
  if (!kbrn.Station.refuseRecordedSerial || !InManualEntry(kbrn)) return false;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  if (!store::HoldsCard(kbrn.Workfile, ser0, ser1)) return false;
  // Dropped so that the refused request does not remain pending. No action is opened, so the
  // refusal leaves one journal line and no count.
  kbrn.Run.PendingRequest = Request::None;
  texts::ShowNotice(kbrn, texts::Notice::SerialRecorded);
  store::JournalEntry entry = NewEntry(kbrn, StationAction::Program);
  entry.result = texts::NoticeText(texts::Notice::SerialRecorded, texts::Language::English);
  entry.ser0 = card::FormatWordText(ser0);
  entry.ser1 = card::FormatWordText(ser1);
  entry.config = WordOf(kbrn.Encw);
  WriteJournal(kbrn, std::move(entry));
  return true;
}

void ResumeSerial(app::TKbrn& kbrn) {
  if (!kbrn.Station.advanceSerial || !InManualEntry(kbrn)) return;
  if (line::ResumeByRegistry(kbrn)) return;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  const auto last = store::LastRecordedSer0(kbrn.Workfile, ser1);
  // With SER_0 at 5 and 8 last recorded, the search starts above 8. With SER_0 at 12 it stays,
  // unless the check below finds 12 itself in the workfile, and then the search starts above 12.
  if (last && *last >= ser0) return MoveSer0Above(kbrn, *last);
  if (store::HoldsCard(kbrn.Workfile, ser0, ser1)) MoveSer0Above(kbrn, ser0);
}

void ProgramOnInsertion(app::TKbrn& kbrn) {
  if (!ProgramsOnInsertion(kbrn)) return;
  // The button must currently act as PROGRAM and be enabled, because the click at the end does
  // whatever the button stands for.
  if (kbrn.Bprg.Tag() != app::kRoleProgram || !kbrn.Bprg.Enabled()) return;
  // Tested before the stop, so a card that is not blank gets this notice even while the batch is
  // stopped.
  if (!store::CardIsBlank(kbrn)) return texts::ShowNotice(kbrn, texts::Notice::BlankCardWanted);
  if (kbrn.AutoStop.Stopped()) {
    // The card stays blank: say again why, so that the operator looks up.
    const texts::Language language = texts::CurrentLanguage(kbrn);
    return texts::ShowProblem(kbrn, texts::StopPanelText(kbrn.AutoStop.cause, language),
                              texts::StopHintText(kbrn.AutoStop.detail, language));
  }
  // Checked here whether or not `refuseRecordedSerial` is on, since no operator has confirmed this
  // serial number.
  if (store::HoldsCard(kbrn.Workfile, card::ReadWordField(kbrn.Ens0),
                       card::ReadWordField(kbrn.Ens1)))
    return StopAutoProgram(kbrn, texts::StopCause::SerialRecorded, EntrySerial(kbrn), true);
  kbrn.Bprg.Click();
}

void AcknowledgeAutoProgramStop(app::TKbrn& kbrn) {
  if (!kbrn.AutoStop.Stopped()) return;
  // The text is built before the reset below, which clears the cause it depends on.
  const std::string shown = texts::StopPanelText(kbrn.AutoStop.cause, texts::CurrentLanguage(kbrn));
  kbrn.AutoStop = {};
  texts::WithdrawMessages(kbrn, {shown});
}

void ClearVerifyMark(app::TKbrn& kbrn, int field) {
  controls::Edit& edit = *kbrn.CurrentDataFields()[static_cast<std::size_t>(field)];
  // A field that is not red is left alone, so its hint survives.
  if (edit.GetFont().color != controls::Color::Red) return;
  controls::Font font = edit.GetFont();
  font.color = controls::Color::Black;
  edit.SetFont(font);
  edit.SetHint({});
}

// The hints are computed from the fields at the call and do not follow later edits; call this
// again when a key word or the language changes.
void ShowKeyCheckHints(app::TKbrn& kbrn) {
  for (const card::KeyList list : {card::KeyList::Key1, card::KeyList::Key2}) {
    const std::string hint =
        texts::StationTextWith(texts::StationText::KeyCheck, texts::CurrentLanguage(kbrn),
                               card::KeyCheckText(KeyOf(kbrn, list)));
    for (controls::Edit* field : kbrn.KeyFields(list)) field->SetHint(hint);
  }
}

}  // namespace kb::programmer
