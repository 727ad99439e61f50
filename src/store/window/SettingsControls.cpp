#include "store/window/SettingsControls.h"

#include <cstddef>
#include <string>
#include <utility>

#include "app/HcsMain.h"
#include "card/window/Ser0Twin.h"
#include "store/WorkfileName.h"
#include "store/window/WorkfileControls.h"
#include "texts/Language.h"
#include "texts/OptionFileTexts.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::store {
namespace {

// The word fields of the record, in record order.
std::array<controls::Edit*, 8> RecordWordFields(app::TKbrn& k) {
  return {&k.Ens0, &k.Ens1, &k.Edsc, &k.Encw, &k.Ehop, &k.Eres, &k.Eot0, &k.Eot1};
}

std::array<std::string, 5> ItemTexts(const controls::ComboBox& box) {
  std::array<std::string, 5> texts;
  const auto& items = box.Items();
  for (std::size_t i = 0; i < texts.size() && i < items.size(); ++i) texts[i] = items[i];
  return texts;
}

void SetItemTexts(controls::ComboBox& box, const std::array<std::string, 5>& texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) box.SetItemText(static_cast<int>(i), texts[i]);
}

texts::StartFileText TextOf(StartFileFault fault) {
  using T = texts::StartFileText;
  switch (fault) {
    case StartFileFault::None:
    case StartFileFault::Missing: return T::Missing;
    case StartFileFault::Unreadable: return T::Unreadable;
    case StartFileFault::NotAFile: return T::NotAFile;
    case StartFileFault::TooLarge: return T::TooLarge;
    case StartFileFault::Cut: return T::Cut;
    case StartFileFault::Header: return T::Header;
    case StartFileFault::RecordLength: return T::RecordLength;
    case StartFileFault::RecordCharacter: return T::RecordCharacter;
    case StartFileFault::SourceName: return T::SourceName;
    case StartFileFault::WorkfileName: return T::WorkfileName;
    case StartFileFault::TextAfterEnd: return T::TextAfterEnd;
  }
  return T::Unreadable;
}

// A start file that exists was not taken: the panel says what is used instead, the
// hint each file passed over and why.
void ReportRefusedStartFile(app::TKbrn& kbrn, const StartSettings& settings) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  std::string detail;
  for (const auto& [file, check] : settings.passedOver)
    detail += file + ": " +
              texts::StartFileDescription(TextOf(check.fault), language, check.line, check.column) +
              ". ";
  const bool backup = settings.content.has_value();
  detail += texts::StartFileUsedSentence(backup, language);
  texts::RaiseNotice(
      kbrn,
      texts::OptionFileNoticeText(backup ? texts::OptionFileNotice::StartFileBackupUsed
                                         : texts::OptionFileNotice::StartFileDefaultsUsed,
                                  language),
      std::move(detail));
}

}  // namespace

bool LoadSettings(app::TKbrn& kbrn) {
  const StartSettings settings = LoadStartSettings(kbrn.GetHost().workDir);
  const auto& content = settings.content;
  kbrn.SettingsRecord = content ? content->record : BuiltInSettingsRecord();
  // The notices of the start (a refused file or name here, a damaged workfile next) are
  // said in the operator's language, so it is chosen before anything else of the record.
  kbrn.Clan.SetItemIndex(DecodeSettings(kbrn.SettingsRecord).language);
  if (settings.Refused()) ReportRefusedStartFile(kbrn, settings);
  if (!content) return false;
  SetItemTexts(kbrn.Cmc1, content->key1Names);
  SetItemTexts(kbrn.Cmc2, content->key2Names);
  if (IsValidWorkfileName(content->workfileName)) {
    kbrn.Workfile.SelectedName = content->workfileName;
  } else {
    // The listing's workfile is opened instead, and the panel says why.
    const texts::Language language = texts::CurrentLanguage(kbrn);
    texts::RaiseNotice(
        kbrn, texts::StorageNoticeText(texts::StorageNotice::NameRefused, language),
        texts::HintText(texts::HintSentence::NameRule, language, content->workfileName));
  }
  return true;
}

void ApplySettings(app::TKbrn& kbrn) {
  const SettingsChoices choices = DecodeSettings(kbrn.SettingsRecord);
  kbrn.Clan.SetItemIndex(choices.language);
  kbrn.Cpsp.SetItemIndex(choices.port);
  kbrn.Cmc1.SetItemIndex(choices.source1);
  kbrn.Ckg1.SetItemIndex(choices.method1);
  kbrn.Cmc2.SetItemIndex(choices.source2);
  kbrn.Ckg2.SetItemIndex(choices.method2);
  kbrn.RGem.SetItemIndex(choices.entryMode);
  kbrn.CBma.SetChecked(choices.modifyAll);
  kbrn.CBsn.SetChecked(choices.autoCheck);

  const auto fields = RecordWordFields(kbrn);
  for (std::size_t i = 0; i < fields.size(); ++i) {
    fields[i]->SetText(choices.words[i]);
    if (fields[i] == &kbrn.Ens0) card::RefreshDecimalSer0(kbrn);
  }
}

void CaptureSettings(app::TKbrn& kbrn) {
  SettingsChoices choices;
  choices.language = kbrn.Clan.ItemIndex();
  choices.port = kbrn.Cpsp.ItemIndex();
  choices.source1 = kbrn.Cmc1.ItemIndex();
  choices.method1 = kbrn.Ckg1.ItemIndex();
  choices.source2 = kbrn.Cmc2.ItemIndex();
  choices.method2 = kbrn.Ckg2.ItemIndex();
  choices.entryMode = kbrn.RGem.ItemIndex();
  choices.modifyAll = kbrn.CBma.Checked();
  choices.autoCheck = kbrn.CBsn.Checked();
  const auto fields = RecordWordFields(kbrn);
  for (std::size_t i = 0; i < fields.size(); ++i) choices.words[i] = fields[i]->Text();
  EncodeSettings(kbrn.SettingsRecord, choices);
}

bool SaveSettings(app::TKbrn& kbrn) {
  SettingsFileContent content;
  content.record = kbrn.SettingsRecord;
  content.key1Names = ItemTexts(kbrn.Cmc1);
  content.key2Names = ItemTexts(kbrn.Cmc2);
  content.workfileName = kbrn.Workfile.OpenName.value_or(std::string{});
  const WriteResult result = SaveSettingsFiles(kbrn.GetHost().workDir, content, kbrn.WriteHook);
  if (!result.Ok()) {
    const texts::Language language = texts::CurrentLanguage(kbrn);
    texts::ShowProblem(kbrn,
                       texts::StorageNoticeText(texts::StorageNotice::SettingsNotSaved, language),
                       result.error);
  }
  return result.Ok();
}

}  // namespace kb::store
