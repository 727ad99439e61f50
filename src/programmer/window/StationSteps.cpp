#include "programmer/window/StationSteps.h"

#include <string>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/KeyCheck.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "store/Journal.h"
#include "store/NextSerial.h"
#include "store/window/EntryFields.h"
#include "texts/FixedTexts.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"
#include "texts/StationTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::programmer {
namespace {

std::string WordOf(const controls::Edit& field) {
  return card::FormatWordText(card::ReadWordField(field));
}

std::uint64_t KeyOf(app::TKbrn& kbrn, card::KeyList list) {
  std::array<std::uint16_t, 4> words{};
  const auto fields = kbrn.KeyFields(list);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = card::ReadWordField(*fields[i]);
  return card::KeyFromWords(words);
}

std::string MethodName(const controls::ComboBox& box) {
  const auto items = texts::FixedComboItems(box.Name());
  const int index = box.ItemIndex();
  if (index < 0 || index >= static_cast<int>(items.size())) return {};
  return std::string(items[static_cast<std::size_t>(index)]);
}

// Appends the entry to the journal when the journal is on; a failure is shown as a
// failed workfile save is, and the run goes on. When cards are only in memory (the
// same full disk failed the workfile save first), the panel keeps saying so: losing
// cards matters more than a journal line, whose failure joins the panel's hint.
void WriteJournal(app::TKbrn& kbrn, store::JournalEntry entry) {
  if (!kbrn.Station.journal) return;
  entry.time = kbrn.GetClock().LocalNow();
  entry.utcOffsetMinutes = kbrn.GetClock().UtcOffsetMinutes();
  const store::WriteResult written =
      store::AppendJournalEntry(kbrn.GetHost().workDir, entry, kbrn.WriteHook);
  if (written.Ok()) return;
  if (kbrn.Workfile.UnsavedCards > 0) {
    kbrn.PanelDetail += "\n" + written.error;
    kbrn.Pmsg.SetHint(kbrn.PanelDetail);
    return;
  }
  texts::ShowFileNotWritten(kbrn, written.error);
}

store::JournalEntry NewEntry(app::TKbrn& kbrn, StationAction action) {
  store::JournalEntry entry;
  entry.action = JournalActionName(action);
  entry.workfile = kbrn.Workfile.OpenName.value_or("");
  entry.port = kbrn.Cpsp.Text();
  return entry;
}

// Writes the open entry with `result` and counts it; the entry is closed.
void Finish(app::TKbrn& kbrn, std::string result, const std::string& verify = {}) {
  if (!kbrn.Pending) return;
  PendingAction pending = std::move(*kbrn.Pending);
  kbrn.Pending.reset();
  const bool ok = result == "ok";
  pending.entry.result = std::move(result);
  pending.entry.verify = verify;
  if (IsCardAction(pending.action)) {
    if (verify == "mismatch")
      kbrn.Session.CountMismatch();
    else if (!ok)
      kbrn.Session.CountFailed();
    else if (verify == "match" || !pending.sent)
      kbrn.Session.CountGood();
    // Otherwise a program or modify was done but its card never read back (taken out
    // first, or the run failed): nothing shows it good, nor that it failed.
  }
  WriteJournal(kbrn, std::move(pending.entry));
}

void MarkField(app::TKbrn& kbrn, controls::Edit& field, std::uint16_t sent) {
  controls::Font font = field.GetFont();
  font.color = controls::Color::Red;
  field.SetFont(font);
  field.SetHint(texts::StationTextWith(texts::StationText::SentWord, texts::CurrentLanguage(kbrn),
                                       card::FormatWordText(sent)));
}

bool InManualEntry(const app::TKbrn& kbrn) {
  return kbrn.RGem.ItemIndex() == app::kModeManualEntry;
}

}  // namespace

void BeginStationAction(app::TKbrn& kbrn, StationAction action) {
  CloseStationAction(kbrn);
  PendingAction pending;
  pending.action = action;
  pending.entry = NewEntry(kbrn, action);
  if (action == StationAction::Delete) {
    pending.entry.ser0 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser0);
    pending.entry.ser1 = card::FormatWordText(kbrn.Workfile.RememberedSerial.ser1);
  }
  kbrn.Pending = std::move(pending);
}

void NoteSentWords(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  PendingAction& pending = *kbrn.Pending;
  card::ReadBackWords sent{};
  const auto fields = std::array<controls::Edit*, card::kReadBackWords>{
      &kbrn.Encw, &kbrn.Ens0, &kbrn.Ens1, &kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3};
  for (std::size_t i = 0; i < sent.size(); ++i) sent[i] = card::ReadWordField(*fields[i]);
  pending.sent = sent;
  pending.entry.config = card::FormatWordText(sent[0]);
  pending.entry.ser0 = card::FormatWordText(sent[1]);
  pending.entry.ser1 = card::FormatWordText(sent[2]);
  if (pending.action == StationAction::Program) {
    pending.entry.key1Method = MethodName(kbrn.Ckg1);
    pending.entry.key2Method = MethodName(kbrn.Ckg2);
    pending.entry.key1Check = card::KeyCheckText(KeyOf(kbrn, card::KeyList::Key1));
    pending.entry.key2Check = card::KeyCheckText(KeyOf(kbrn, card::KeyList::Key2));
  }
}

void StationActionDone(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  if (kbrn.Pending->sent) {
    kbrn.Pending->done = true;  // the card cycle's read-back finishes it
    return;
  }
  Finish(kbrn, "ok");
}

void StationActionFailed(app::TKbrn& kbrn, std::string_view code, std::string_view text) {
  if (!kbrn.Pending) return;
  if (kbrn.Pending->done) return Finish(kbrn, "ok");
  std::string result(code);
  result += ' ';
  result += text;
  Finish(kbrn, std::move(result));
}

void StationActionFailedWithStatus(app::TKbrn& kbrn, texts::RunStatus status) {
  StationActionFailed(kbrn, std::to_string(static_cast<int>(status)),
                      texts::RunStatusText(status, texts::Language::English));
}

void StationIntegrityReply(app::TKbrn& kbrn) {
  StationActionFailed(kbrn, "I",
                      texts::NoticeText(texts::Notice::IntegrityError, texts::Language::English));
}

void VerifyReadBack(app::TKbrn& kbrn) {
  if (!kbrn.Pending || !kbrn.Pending->done || !kbrn.Pending->sent) return;
  const card::ReadBackWords sent = *kbrn.Pending->sent;
  card::ReadBackWords read{};
  const auto fields = kbrn.CurrentDataFields();
  for (std::size_t i = 0; i < read.size(); ++i) read[i] = card::ReadWordField(*fields[i]);
  const auto differs = card::DifferingWords(sent, read);
  bool mismatch = false;
  for (std::size_t i = 0; i < differs.size(); ++i) {
    if (!differs[i]) continue;
    mismatch = true;
    MarkField(kbrn, *fields[i], sent[i]);
  }
  if (mismatch) texts::ShowNotice(kbrn, texts::Notice::VerifyError);
  Finish(kbrn, "ok", mismatch ? "mismatch" : "match");
}

void CloseStationAction(app::TKbrn& kbrn) {
  if (!kbrn.Pending) return;
  Finish(kbrn, kbrn.Pending->done ? "ok" : "abandoned");
}

bool RefuseRecordedSerial(app::TKbrn& kbrn) {
  if (!kbrn.Station.refuseRecordedSerial || !InManualEntry(kbrn)) return false;
  const std::uint16_t ser0 = card::ReadWordField(kbrn.Ens0);
  const std::uint16_t ser1 = card::ReadWordField(kbrn.Ens1);
  if (!store::HoldsCard(kbrn.Workfile, ser0, ser1)) return false;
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

void AdvanceSerial(app::TKbrn& kbrn, store::RecordOutcome recorded) {
  if (!kbrn.Station.advanceSerial || !InManualEntry(kbrn) || !store::TableChanged(recorded)) return;
  const bool withCheckDigit = kbrn.CBsn.Checked();
  const auto next = store::NextFreeSer0(kbrn.Workfile, card::ReadWordField(kbrn.Ens0),
                                        card::ReadWordField(kbrn.Ens1), withCheckDigit);
  if (!next) return texts::ShowNotice(kbrn, texts::Notice::NoSerialAbove);
  card::ShowSer0(kbrn, card::FormatWordText(*next));
}

void ProgramOnInsertion(app::TKbrn& kbrn) {
  if (!kbrn.Station.advanceSerial || !kbrn.Station.autoProgram || !InManualEntry(kbrn)) return;
  if (kbrn.Bprg.Tag() != app::kRoleProgram || !kbrn.Bprg.Enabled()) return;
  if (!store::CardIsBlank(kbrn)) return texts::ShowNotice(kbrn, texts::Notice::BlankCardWanted);
  kbrn.Bprg.Click();
}

void ClearVerifyMark(app::TKbrn& kbrn, int field) {
  controls::Edit& edit = *kbrn.CurrentDataFields()[static_cast<std::size_t>(field)];
  if (edit.GetFont().color != controls::Color::Red) return;
  controls::Font font = edit.GetFont();
  font.color = controls::Color::Black;
  edit.SetFont(font);
  edit.SetHint({});
}

void ShowKeyCheckHints(app::TKbrn& kbrn) {
  for (const card::KeyList list : {card::KeyList::Key1, card::KeyList::Key2}) {
    const std::string hint =
        texts::StationTextWith(texts::StationText::KeyCheck, texts::CurrentLanguage(kbrn),
                               card::KeyCheckText(KeyOf(kbrn, list)));
    for (controls::Edit* field : kbrn.KeyFields(list)) field->SetHint(hint);
  }
}

}  // namespace kb::programmer
