#include "store/window/WorkfileControls.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>
#include <vector>

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/StampPanels.h"
#include "card/window/WordField.h"
#include "store/DiskName.h"
#include "store/WorkfileFiles.h"
#include "store/WorkfileName.h"
#include "store/window/CardPaging.h"
#include "texts/BatchTexts.h"
#include "texts/Language.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::store {
namespace {

StampWords TakeStampWords(app::TKbrn& kbrn) {
  card::TakeStamp(kbrn);
  return {kbrn.CurrentStamp.date, kbrn.CurrentStamp.time};
}

texts::DamageText DamageTextOf(WorkfileDamage damage) {
  switch (damage) {
    case WorkfileDamage::Unreadable: return texts::DamageText::Unreadable;
    case WorkfileDamage::NotAFile: return texts::DamageText::NotAFile;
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
    if (check->missing || check->damage == WorkfileDamage::None) continue;
    detail += DiskNameText(WorkfilePath(dir, name, extension)) + ": " +
              texts::DamageDescription(DamageTextOf(check->damage), texts::CurrentLanguage(kbrn),
                                       check->line) +
              ". ";
  }
  return detail;
}

// Shows why the open workfile takes no records, with its detail in the hint.
void ShowRecordsRefused(app::TKbrn& kbrn) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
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
      ++kbrn.Workfile.UnsavedCards;
      SaveWorkfile(kbrn);
      break;
    case RecordOutcome::Full:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowNotice(kbrn, texts::Notice::WorkfileFull);
      break;
    case RecordOutcome::SerialReserved:
      kbrn.CurrentStamp = stampBefore;
      texts::ShowNotice(kbrn, texts::Notice::SerialReserved);
      break;
    case RecordOutcome::Refused: break;
  }
  return outcome;
}

// A save cut short left cards the workfile lacks: say which, and where the file is kept.
void ShowLeftoverSave(app::TKbrn& kbrn, const LeftoverSave& leftover) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  std::string serials;
  for (const SerialNumber& card : leftover.cards) {
    if (!serials.empty()) serials += ", ";
    serials += texts::SerialText(card::FormatWordText(card.ser1), card::FormatWordText(card.ser0));
  }
  std::string detail = DiskNameText(leftover.file) + ": ";
  detail += leftover.cards.empty()
                ? texts::DamageDescription(texts::DamageText::Unreadable, language, 0) + "."
                : texts::BatchTextIn(texts::BatchText::UnsavedCards, language, 0, serials);
  if (!leftover.keptAs.empty())
    detail += " " + texts::BatchTextIn(texts::BatchText::UnsavedKeptAs, language, 0,
                                       DiskNameText(leftover.keptAs));
  const std::string first =
      leftover.cards.empty() ? std::string("????") : serials.substr(0, serials.find(','));
  texts::RaiseNotice(
      kbrn, texts::BatchTextIn(texts::BatchText::UnsavedCardKept, language, 0, first), detail);
}

// Selects the item of Ccdf that names the workfile `name`: the one spelt exactly so,
// else one that differs only in letter case (the same file where names ignore case),
// else a new item appended.
void SelectWorkfileItem(app::TKbrn& kbrn, const std::string& name) {
  const auto& items = kbrn.Ccdf.Items();
  int index = -1;
  for (std::size_t i = 0; i < items.size() && index < 0; ++i)
    if (items[i] == name) index = static_cast<int>(i);
  for (std::size_t i = 0; i < items.size() && index < 0; ++i)
    if (SameNameIgnoringCase(items[i], name)) index = static_cast<int>(i);
  if (index < 0) {
    kbrn.Ccdf.AddItem(name);
    index = static_cast<int>(kbrn.Ccdf.Items().size()) - 1;
  }
  kbrn.Ccdf.SetItemIndex(index);
}

// The panel texts, in every language, that speak of the open workfile's state.
std::vector<std::string> WorkfileStateTexts() {
  std::vector<std::string> all{std::string(kAccessErrorText)};
  for (const texts::Language language :
       {texts::Language::English, texts::Language::Hungarian, texts::Language::German})
    for (const texts::StorageNotice notice :
         {texts::StorageNotice::WorkfileDamaged, texts::StorageNotice::BackupUsed,
          texts::StorageNotice::WorkfileInUse, texts::StorageNotice::RecordsRefused})
      all.push_back(texts::StorageNoticeText(notice, language));
  return all;
}

}  // namespace

void ListWorkfiles(app::TKbrn& kbrn) {
  const auto& dir = kbrn.GetHost().workDir;
  std::vector<std::string> names = ListWorkfileNames(dir);
  if (names.empty()) {
    kbrn.Workfile.SelectedName = std::string(kNewWorkfileName);
    // A backup left without its main file holds cards: the open reads it and writes
    // the main file again. An empty main file made here would hide it.
    std::error_code ignored;
    if (!std::filesystem::exists(WorkfilePath(dir, kNewWorkfileName, ".bak"), ignored)) {
      const WriteResult created = CreateEmptyWorkfile(dir, kNewWorkfileName, TakeStampWords(kbrn),
                                                      kbrn.Workfile, kbrn.WriteHook);
      if (!created.Ok()) texts::ShowFileNotWritten(kbrn, created.error);
    }
    names.emplace_back(kNewWorkfileName);
  }
  kbrn.Ccdf.SetMaxLength(static_cast<int>(kWorkfileNameLength));
  kbrn.Ccdf.SetItems(std::move(names));
  kbrn.Ccdf.SetItemIndex(0);
  kbrn.Workfile.SelectedName = CutWorkfileName(kbrn.Ccdf.Text());
  ShowWorkfileBoxHint(kbrn);
}

void OpenSelectedWorkfile(app::TKbrn& kbrn) {
  SelectWorkfileItem(kbrn, kbrn.Workfile.SelectedName);

  const OpenReport report = OpenWorkfileFiles(
      kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WorkfileHold,
      [&kbrn] { return TakeStampWords(kbrn); }, kbrn.WriteHook);
  if (report.outcome != OpenOutcome::AlreadyOpen) {
    ShowOpenReport(kbrn, report);
    ShowCardCount(kbrn);
  }
  ShowWorkfileBoxHint(kbrn);
  app::ApplyWorkfileOpenedRule(kbrn);
}

void ShowOpenWorkfileInBox(app::TKbrn& kbrn) {
  const std::optional<std::string>& open = kbrn.Workfile.OpenName;
  if (!open) return;
  kbrn.Workfile.SelectedName = *open;
  SelectWorkfileItem(kbrn, *open);
  app::ApplyWorkfileOpenedRule(kbrn);
}

void ShowOpenReport(app::TKbrn& kbrn, const OpenReport& report) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  const std::string& name = kbrn.Workfile.OpenName.value_or(std::string{});
  // What was said about the workfile open before is over once another one opens.
  if (report.outcome != OpenOutcome::AlreadyOpen)
    texts::WithdrawMessages(kbrn, WorkfileStateTexts());
  for (const LeftoverSave& leftover : report.leftovers) {
    ShowLeftoverSave(kbrn, leftover);
    // The programmer reported these cards written, and the workfile lacks them: the
    // batch must not hand their serial numbers out again.
    for (const SerialNumber& card : leftover.cards)
      kbrn.Station.mayHold.emplace(card.ser0, card.ser1);
  }
  using texts::StorageNotice;
  switch (report.outcome) {
    case OpenOutcome::AlreadyOpen:
    case OpenOutcome::Opened:
    case OpenOutcome::Created: return;
    case OpenOutcome::AccessError:
      texts::ShowRunMessage(kbrn, std::string(kAccessErrorText));
      return;
    case OpenOutcome::BackupUsed:
      texts::RaiseNotice(
          kbrn, texts::StorageNoticeText(StorageNotice::BackupUsed, language),
          DamageDetail(kbrn, report.load) + texts::HintText(texts::HintSentence::MainKeptAs,
                                                            language, DiskNameText(report.keptAs)));
      return;
    case OpenOutcome::Damaged:
      texts::RaiseNotice(kbrn, texts::StorageNoticeText(StorageNotice::WorkfileDamaged, language),
                         DamageDetail(kbrn, report.load) +
                             texts::HintText(texts::HintSentence::DamagedKept, language));
      return;
    case OpenOutcome::InUse:
      texts::RaiseNotice(
          kbrn, texts::StorageNoticeText(StorageNotice::WorkfileInUse, language),
          name + ": " + texts::HintText(texts::HintSentence::InUseElsewhere, language));
      return;
  }
}

bool WorkfileTakesRecords(app::TKbrn& kbrn) {
  if (kbrn.Workfile.Blocked == RecordBlock::None) return true;
  ShowRecordsRefused(kbrn);
  return false;
}

void ShowCardCount(app::TKbrn& kbrn) {
  char text[16];
  std::snprintf(text, sizeof text, "%5d", kbrn.Workfile.CardCount);
  kbrn.Pcdn.SetCaption(text);
}

bool SaveWorkfile(app::TKbrn& kbrn) {
  const WriteResult result =
      WriteWorkfileFiles(kbrn.GetHost().workDir, kbrn.Workfile, kbrn.WriteHook);
  if (result.Ok()) {
    kbrn.Workfile.UnsavedCards = 0;
    return true;
  }
  const texts::Language language = texts::CurrentLanguage(kbrn);
  texts::ShowProblem(
      kbrn,
      texts::StorageNoticeText(texts::StorageNotice::CardsNotSaved, language,
                               kbrn.Workfile.UnsavedCards),
      texts::JoinSentences(result.error,
                           texts::HintText(texts::HintSentence::NotSavedRetry, language)));
  return false;
}

bool SaveUnsavedCards(app::TKbrn& kbrn) {
  return kbrn.Workfile.UnsavedCards == 0 || SaveWorkfile(kbrn);
}

RecordOutcome RecordCard(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (!WorkfileTakesRecords(kbrn)) return RecordOutcome::Refused;
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn);
  return ReportRecord(kbrn, RecordCardInTable(kbrn.Workfile, ser0, ser1, image), before);
}

RecordOutcome RecordProgrammedCard(app::TKbrn& kbrn, const card::ChipWords& sent) {
  if (!WorkfileTakesRecords(kbrn)) return RecordOutcome::Refused;
  const card::Stamp before = kbrn.CurrentStamp;
  const card::CardImage image = card::BuildCardImage(kbrn, sent);
  return ReportRecord(kbrn, RecordProgrammedCardInTable(kbrn.Workfile, image), before);
}

bool DeleteCardRecord(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (!WorkfileTakesRecords(kbrn)) return false;
  if (kbrn.Workfile.CardCount == 0) {
    texts::ShowNotice(kbrn, texts::Notice::WorkfileEmpty);
    return false;
  }
  if (!DeleteCard(kbrn.Workfile, ser0, ser1)) return false;
  ShowCard(kbrn, kbrn.Workfile.CurrentPosition);
  ShowCardCount(kbrn);
  ++kbrn.Workfile.UnsavedCards;
  SaveWorkfile(kbrn);
  return true;
}

void RememberCardSerial(app::TKbrn& kbrn) {
  kbrn.Workfile.RememberedSerial = {card::ReadWordField(kbrn.Eos0), card::ReadWordField(kbrn.Eos1)};
}

void ShowWorkfileBoxHint(app::TKbrn& kbrn) {
  const std::filesystem::path& dir = kbrn.GetHost().workDir;
  kbrn.Ccdf.SetHintDetail(kbrn.Workfile.OpenName
                              ? PathText(dir / "") + *kbrn.Workfile.OpenName + ".kbw"
                              : PathText(dir));
}

}  // namespace kb::store
