/*
 * Ties the workfile table and its disk functions to the controls and messages of the program's
 * main object. ListWorkfiles fills the list and selects a name, and OpenSelectedWorkfile opens
 * that name and reports how it went. Recording and deleting first ask WorkfileTakesRecords, then
 * change the table in memory, raise UnsavedCards and save at once. A failed save leaves that count
 * standing, so SaveUnsavedCards can try again later. The namesakes called with the store:: prefix
 * do the work on table and disk, while the functions here add the display.
 */
#include "store/WorkfileStorage.h"

#include <cstdio>
#include <optional>

#include "app/HcsMain.h"
#include "card/CardDisplay.h"
#include "card/StampDisplay.h"
#include "card/WordField.h"
#include "store/Cp1250.h"
#include "store/DiskName.h"
#include "store/Navigation.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileName.h"
#include "texts/Language.h"
#include "texts/MessagePanel.h"
#include "texts/StorageNotices.h"

namespace kb::store {
namespace {

// The lower-case Windows-1250 byte of a letter, or the byte itself.
unsigned char LowerCp1250(unsigned char b) {
  if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
  // Capital accented letters lie 20 hex below their small forms, as D3 (Ó) and F3 (ó). D7 and F7
  // are the signs for multiplication and division, not a pair of letters.
  if (b >= 0xC0 && b <= 0xDE && b != 0xD7) return static_cast<unsigned char>(b + 0x20);
  switch (b) {
    case 0x8A:
    case 0x8C:
    case 0x8D:
    case 0x8E:
    case 0x8F:  // Š Ś Ť Ž Ź
      // These five lie only 10 hex below their small forms: 8A (Š) becomes 9A (š). The cases after
      // them follow no common distance.
      return static_cast<unsigned char>(b + 0x10);
    case 0xA3: return 0xB3;  // Ł
    case 0xA5: return 0xB9;  // Ą
    case 0xAA: return 0xBA;  // Ş
    case 0xAF: return 0xBF;  // Ż
    case 0xBC: return 0xBE;  // Ľ
    default: return b;
  }
}

// The name in lower-case Windows-1250 bytes; nullopt when it holds a character that
// Windows-1250 lacks.
std::optional<std::string> FoldedName(std::string_view name) {
  std::string bytes = Utf8ToCp1250(name);
  // The conversion back exposes a character that was lost or replaced. Without this test two
  // different names could fold to the same bytes.
  if (Cp1250ToUtf8(bytes) != name) return std::nullopt;
  for (char& c : bytes) c = static_cast<char>(LowerCp1250(static_cast<unsigned char>(c)));
  return bytes;
}

// Besides returning the two words, this changes CurrentStamp, so it should run only when a stamp
// is really needed.
StampWords TakeStampWords(app::TKbrn& kbrn) {
  card::TakeStamp(kbrn);
  return {kbrn.CurrentStamp.date, kbrn.CurrentStamp.time};
}

// Read from the control at each call, so a message follows the language selected at that moment.
texts::Language LanguageOf(const app::TKbrn& kbrn) {
  return texts::LanguageFromIndex(kbrn.Clan.ItemIndex());
}

// None has no text of its own and would come out as TooManyCards; DamageDetail skips undamaged
// files before it calls this.
texts::DamageText DamageTextOf(WorkfileDamage damage) {
  switch (damage) {
    case WorkfileDamage::Unreadable: return texts::DamageText::Unreadable;
    case WorkfileDamage::TooLarge: return texts::DamageText::TooLarge;
    case WorkfileDamage::Cut: return texts::DamageText::Cut;
    case WorkfileDamage::BadLineEnd: return texts::DamageText::BadLineEnd;
    case WorkfileDamage::OutOfOrder: return texts::DamageText::OutOfOrder;
    case WorkfileDamage::DataAfterEnd: return texts::DamageText::DataAfterEnd;
    case WorkfileDamage::TooManyCards:
    case WorkfileDamage::None: break;
  }
  return texts::DamageText::TooManyCards;
}

// "Newfile.kbw: cut off in line 3. Newfile.bak: ..." for each damaged file.
std::string DamageDetail(app::TKbrn& kbrn, const WorkfileLoad& load) {
  const auto& dir = kbrn.GetHost().workDir;
  const std::string& name = kbrn.Workfile.OpenName.value_or(std::string{});
  std::string detail;
  const std::pair<const FileCheck*, const char*> files[] = {{&load.main, ".kbw"},
                                                            {&load.backup, ".bak"}};
  for (const auto& [check, extension] : files) {
    // A missing file is no damage and gets no sentence, so the detail can name one file, both or
    // none.
    if (check->missing || check->damage == WorkfileDamage::None) continue;
    detail += DiskNameText(WorkfilePath(dir, name, extension)) + ": " +
              texts::DamageDescription(DamageTextOf(check->damage), LanguageOf(kbrn), check->line) +
              ". ";
  }
  return detail;
}

// Shows why the open workfile takes no records, with its detail in the hint.
void ShowRecordsRefused(app::TKbrn& kbrn) {
  // Meant for a workfile that is blocked: a reason other than InUse is explained as damage.
  const texts::Language language = LanguageOf(kbrn);
  const bool inUse = kbrn.Workfile.Blocked == RecordBlock::InUse;
  texts::ShowProblem(kbrn, texts::StorageNoticeText(texts::StorageNotice::RecordsRefused, language),
                     texts::HintText(inUse ? texts::HintSentence::InUseElsewhere
                                           : texts::HintSentence::DamagedKept,
                                     language));
}

// Shows what became of a card that was to be recorded, and saves a change.
RecordOutcome ReportRecord(app::TKbrn& kbrn, RecordOutcome outcome, card::Stamp stampBefore) {
  switch (outcome) {
    case RecordOutcome::Replaced:
    case RecordOutcome::Inserted:
      card::ShowStamp(kbrn, kbrn.Clan.ItemIndex());
      ShowCardCount(kbrn);
      // Raised before the save, because a successful save sets it to 0 and a failed one shows it
      // in its message. After two failed saves the third card makes it 3, and if that save
      // succeeds all three are on disk.
      ++kbrn.Workfile.UnsavedCards;
      SaveWorkfile(kbrn);
      break;
    case RecordOutcome::Full:
      // The card did not enter the table, so the stamp goes back to the value copied before the
      // card image was built.
      kbrn.CurrentStamp = stampBefore;
      texts::ShowNotice(kbrn, 'F');
      break;
    case RecordOutcome::SerialReserved:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowProblem(kbrn, std::string(kSerialReservedText));
      break;
    case RecordOutcome::Refused: break;
  }
  return outcome;
}

}  // namespace

bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a == b) return true;
  const auto foldedA = FoldedName(a);
  const auto foldedB = FoldedName(b);
  // "ŁÓDŹ" and "łódź" both fold to B3 F3 64 9F and match. Two names that cannot be folded do not
  // match here, even though both results are empty.
  return foldedA && foldedB && *foldedA == *foldedB;
}

void ListWorkfiles(app::TKbrn& kbrn) {
  const auto& dir = kbrn.GetHost().workDir;
  std::vector<std::string> names = ListWorkfileNames(dir);
  // With no workfile found, a new one is made so that the list has an entry for index 0. Its name
  // is listed even when the file could not be written; the problem is then shown and opening it
  // can try again.
  if (names.empty()) {
    kbrn.Workfile.SelectedName = std::string(kNewWorkfileName);
    const WriteResult created = CreateEmptyWorkfile(dir, kNewWorkfileName, TakeStampWords(kbrn),
                                                    kbrn.Workfile, kbrn.WriteHook);
    if (!created.Ok()) texts::ShowProblem(kbrn, created.error);
    names.emplace_back(kNewWorkfileName);
  }
  kbrn.Ccdf.SetItems(std::move(names));
  kbrn.Ccdf.SetItemIndex(0);
  // Listed names may be longer than a workfile name may be, so the selected one is cut to 20
  // characters.
  kbrn.Workfile.SelectedName = CutWorkfileName(kbrn.Ccdf.Text());
}

void OpenSelectedWorkfile(app::TKbrn& kbrn) {
  const std::string& selected = kbrn.Workfile.SelectedName;
  const auto& items = kbrn.Ccdf.Items();
  int index = -1;
  // The search ends at the first match. Letter case is ignored, so a name typed in other case
  // selects the existing entry instead of adding a second one.
  for (std::size_t i = 0; i < items.size() && index < 0; ++i)
    if (SameNameIgnoringCase(items[i], selected)) index = static_cast<int>(i);
  if (index < 0) {
    kbrn.Ccdf.AddItem(selected);
    index = static_cast<int>(kbrn.Ccdf.Items().size()) - 1;
  }
  kbrn.Ccdf.SetItemIndex(index);

  // The stamp is passed as a function, so CurrentStamp changes only if a new end marker has to be
  // written.
  const OpenReport report = store::OpenSelectedWorkfile(
      kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WorkfileHold,
      [&kbrn] { return TakeStampWords(kbrn); }, kbrn.WriteHook);
  // When the workfile was already open nothing was loaded, so the messages and the card count on
  // display remain valid.
  if (report.outcome != OpenOutcome::AlreadyOpen) {
    ShowOpenReport(kbrn, report);
    ShowCardCount(kbrn);
  }
  kbrn.Bopn.SetEnabled(false);
}

void ShowOpenReport(app::TKbrn& kbrn, const OpenReport& report) {
  const texts::Language language = LanguageOf(kbrn);
  const std::string& name = kbrn.Workfile.OpenName.value_or(std::string{});
  // An access error from an earlier open is over once a workfile opens.
  if (report.outcome != OpenOutcome::AccessError && kbrn.Pmsg.Caption() == kAccessErrorText)
    kbrn.Pmsg.SetCaption("   ");
  using texts::StorageNotice;
  switch (report.outcome) {
    case OpenOutcome::AlreadyOpen:
    case OpenOutcome::Opened:
    case OpenOutcome::Created: return;
    case OpenOutcome::AccessError: kbrn.Pmsg.SetCaption(std::string(kAccessErrorText)); return;
    case OpenOutcome::BackupUsed:
      RaiseNotice(
          kbrn, texts::StorageNoticeText(StorageNotice::BackupUsed, language),
          DamageDetail(kbrn, report.load) + texts::HintText(texts::HintSentence::MainKeptAs,
                                                            language, DiskNameText(report.keptAs)));
      return;
    case OpenOutcome::Damaged:
      RaiseNotice(kbrn, texts::StorageNoticeText(StorageNotice::WorkfileDamaged, language),
                  DamageDetail(kbrn, report.load) +
                      texts::HintText(texts::HintSentence::DamagedKept, language));
      return;
    case OpenOutcome::InUse:
      RaiseNotice(kbrn, texts::StorageNoticeText(StorageNotice::WorkfileInUse, language),
                  name + ": " + texts::HintText(texts::HintSentence::InUseElsewhere, language));
      return;
  }
}

void RaiseNotice(app::TKbrn& kbrn, std::string text, std::string detail) {
  // Until the run has read its first card its status texts follow one another quickly
  // and would hide the notice at once: it comes back at the run's first blank status.
  if (!kbrn.Run.FirstCard) kbrn.PendingNotice.emplace(text, detail);
  texts::ShowProblem(kbrn, std::move(text), std::move(detail));
}

// Shows the reason itself when it refuses, so callers just return. It must run before a card image
// is built, which keeps a refusal from touching the stamp.
bool WorkfileTakesRecords(app::TKbrn& kbrn) {
  if (kbrn.Workfile.Blocked == RecordBlock::None) return true;
  ShowRecordsRefused(kbrn);
  return false;
}

void ShowCardCount(app::TKbrn& kbrn) {
  char text[16];
  // The count is right-aligned to five places, so 7 becomes four blanks and a 7. Sixteen bytes are
  // enough for any 32-bit value.
  std::snprintf(text, sizeof text, "%5d", kbrn.Workfile.CardCount);
  kbrn.Pcdn.SetCaption(text);
}

// Success clears UnsavedCards because the whole table was written, not just the latest card. On
// failure the count stays and appears in the message.
bool SaveWorkfile(app::TKbrn& kbrn) {
  const WriteResult result =
      store::SaveWorkfile(kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WriteHook);
  if (result.Ok()) {
    kbrn.Workfile.UnsavedCards = 0;
    return true;
  }
  const texts::Language language = LanguageOf(kbrn);
  texts::ShowProblem(
      kbrn,
      texts::StorageNoticeText(texts::StorageNotice::CardsNotSaved, language,
                               kbrn.Workfile.UnsavedCards),
      result.error + ". " + texts::HintText(texts::HintSentence::NotSavedRetry, language));
  return false;
}

bool SaveUnsavedCards(app::TKbrn& kbrn) {
  // With nothing unsaved this reports success without touching the disk.
  return kbrn.Workfile.UnsavedCards == 0 || SaveWorkfile(kbrn);
}

RecordOutcome RecordCard(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (!WorkfileTakesRecords(kbrn)) return RecordOutcome::Refused;
  // Copied before the image is built, so ReportRecord can restore the stamp if the table does not
  // take the card.
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, store::RecordCard(kbrn.Workfile, ser0, ser1, image), before);
}

// Works like RecordCard, except that the caller passes no serial number: the table function gets
// only the image.
RecordOutcome RecordProgrammedCard(app::TKbrn& kbrn) {
  if (!WorkfileTakesRecords(kbrn)) return RecordOutcome::Refused;
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, store::RecordProgrammedCard(kbrn.Workfile, image), before);
}

bool DeleteCardRecord(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (!WorkfileTakesRecords(kbrn)) return false;
  if (kbrn.Workfile.CardCount == 0) {
    texts::ShowNotice(kbrn, 'E');
    return false;
  }
  // If the table function deletes nothing, the display, the unsaved count and the files stay as
  // they were.
  if (!DeleteCard(kbrn.Workfile, ser0, ser1)) return false;
  // The deletion may have moved the current position, so the card shown is taken from the table
  // again.
  ShowCard(kbrn, kbrn.Workfile.CurrentPosition);
  ShowCardCount(kbrn);
  ++kbrn.Workfile.UnsavedCards;
  SaveWorkfile(kbrn);
  // True means the card has left the table. A failed save has shown its own message, and the
  // deletion stays counted in UnsavedCards, which counts changes and not only added cards.
  return true;
}

// Keeps the values the two fields hold now, so later edits in them do not alter the remembered
// serial number.
void RememberCardSerial(app::TKbrn& kbrn) {
  kbrn.Workfile.RememberedSerial = {card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1)};
}

}  // namespace kb::store
