#include "store/window/SettingsControls.h"

#include <cstddef>
#include <string>
#include <utility>

#include "app/HcsMain.h"
#include "card/window/Ser0Twin.h"
#include "store/WorkfileName.h"
#include "store/window/WorkfileControls.h"
#include "texts/InterfaceTexts.h"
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

// The name of what a replaced choice uses, as the window shows it in `language`. The
// radio group's items and the check boxes' captions are not in the language yet at
// this point of the start, so those come from the interface texts.
std::string UsedName(const app::TKbrn& kbrn, const ReplacedChoice& choice,
                     texts::Language language) {
  const auto item = [&choice](const controls::ComboBox& box) {
    const auto& items = box.Items();
    const auto index = static_cast<std::size_t>(choice.used);
    return index < items.size() ? items[index] : std::string{};
  };
  const auto caption = [language](std::string_view box) {
    const texts::InterfaceText* text = texts::FindInterfaceText(box, texts::TextKind::Caption);
    return text != nullptr ? std::string(text->In(language)) : std::string{};
  };
  namespace column = settings_column;
  std::string name;
  switch (choice.column) {
    case column::Language: name = item(kbrn.Clan); break;
    case column::Port: name = item(kbrn.Cpsp); break;
    case column::Source1: name = item(kbrn.Cmc1); break;
    case column::Method1: name = item(kbrn.Ckg1); break;
    case column::Source2: name = item(kbrn.Cmc2); break;
    case column::Method2: name = item(kbrn.Ckg2); break;
    case column::EntryMode: name = std::string(texts::EntryModeName(choice.used, language)); break;
    case column::ModifyAll: name = caption("CBma"); break;
    case column::AutoCheck: name = caption("CBsn"); break;
    default: break;
  }
  return name.empty() ? "\"\"" : name;  // a key source may be named by an empty line
}

// The sentences of the hint for the choices of the start file `file` that were outside
// their lists, each with what is used instead; empty when there are none.
std::string ReplacedChoicesDetail(const app::TKbrn& kbrn, const std::string& file,
                                  const SettingsRecord& record) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  constexpr char kUser1 = '5';  // saved for Key1's method, never taken at a start
  std::string detail;
  for (const ReplacedChoice& choice : ReplacedChoices(record)) {
    using T = texts::ReplacedChoiceText;
    const bool tick =
        choice.column == settings_column::ModifyAll || choice.column == settings_column::AutoCheck;
    const bool user1 = choice.column == settings_column::Method1 && choice.character == kUser1;
    const T text = tick ? T::NotTicked : user1 ? T::User1 : T::OutsideList;
    if (!detail.empty()) detail += ' ';
    detail += file + ": " +
              texts::ReplacedChoiceDescription(text, language, choice.column, choice.character,
                                               UsedName(kbrn, choice, language)) +
              '.';
  }
  return detail;
}

// A start file that exists was not taken: the panel says what is used instead, the
// hint each file passed over and why, and `replaced`, the choices of the backup taken
// instead that were outside their lists.
void ReportRefusedStartFile(app::TKbrn& kbrn, const StartSettings& settings,
                            const std::string& replaced) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  std::string detail;
  for (const auto& [file, check] : settings.passedOver)
    detail += file + ": " +
              texts::StartFileDescription(TextOf(check.fault), language, check.line, check.column) +
              ". ";
  if (!replaced.empty()) detail += replaced + ' ';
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
  if (content) {
    SetItemTexts(kbrn.Cmc1, content->key1Names);
    SetItemTexts(kbrn.Cmc2, content->key2Names);
  }
  // A choice outside its list takes its replacement value, which may program other keys
  // (Key2 Zero Key): the panel names the file, the hint each replaced choice.
  const std::string replaced =
      content ? ReplacedChoicesDetail(kbrn, settings.file, content->record) : std::string{};
  if (settings.Refused()) {
    ReportRefusedStartFile(kbrn, settings, replaced);
  } else if (!replaced.empty()) {
    const texts::Language language = texts::CurrentLanguage(kbrn);
    texts::RaiseNotice(kbrn,
                       texts::OptionFileNoticeText(texts::OptionFileNotice::StartFileChecked,
                                                   language, settings.file),
                       replaced);
  }
  if (!content) return false;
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
