#include "card/window/KeyFields.h"

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/KeyCheck.h"
#include "card/KeyDerivation.h"
#include "card/window/WordField.h"
#include "texts/Language.h"
#include "texts/StationTexts.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::card {
namespace {

const controls::ComboBox& SourceBox(const app::TKbrn& kbrn, KeyList list) {
  return list == KeyList::Key1 ? kbrn.Cmc1 : kbrn.Cmc2;
}

// Applies the User fallback and gives the method index to derive with.
int MethodAfterUserFallback(app::TKbrn& kbrn, controls::ComboBox& methodBox, int userIndex) {
  if (methodBox.ItemIndex() != userIndex) return methodBox.ItemIndex();
  texts::ShowNotice(kbrn, texts::Notice::UserMethod);
  methodBox.SetItemIndex(static_cast<int>(Key1Method::Simple));  // by code: no change handling
  return methodBox.ItemIndex();
}

void ShowKey(std::array<controls::Edit*, 4> fields, std::uint64_t key) {
  const auto words = KeyWordTexts(key);
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i]->SetText(words[i]);
}

void DeriveKey1IntoFields(app::TKbrn& kbrn) {
  const int method = MethodAfterUserFallback(kbrn, kbrn.Ckg1, static_cast<int>(Key1Method::User1));
  const std::uint64_t key =
      DeriveKey1(method, SelectedManufacturerKey(kbrn, KeyList::Key1), SerialFromEntryFields(kbrn),
                 SelectedManufacturerKey(kbrn, KeyList::Key2));
  ShowKey(kbrn.KeyFields(KeyList::Key1), key);
}

void DeriveKey2IntoFields(app::TKbrn& kbrn) {
  const int method = MethodAfterUserFallback(kbrn, kbrn.Ckg2, static_cast<int>(Key2Method::User2));
  const std::uint64_t key =
      DeriveKey2(method, SelectedManufacturerKey(kbrn, KeyList::Key2), SerialFromEntryFields(kbrn));
  ShowKey(kbrn.KeyFields(KeyList::Key2), key);
}

// Derives the keys asked for into their fields, then shows the check values once and
// applies the key word rule to each key derived.
void Generate(app::TKbrn& kbrn, bool key1, bool key2) {
  if (!key1 && !key2) return;
  if (key1) DeriveKey1IntoFields(kbrn);
  if (key2) DeriveKey2IntoFields(kbrn);
  ShowKeyCheckHints(kbrn);
  if (key1) app::ApplyKeyWordRule(kbrn, KeyList::Key1);
  if (key2) app::ApplyKeyWordRule(kbrn, KeyList::Key2);
}

}  // namespace

std::uint64_t SelectedManufacturerKey(const app::TKbrn& kbrn, KeyList list) {
  const int index = SourceBox(kbrn, list).ItemIndex();
  if (index < 0 || index >= ManufacturerKeyTable::kEntries) return 0;
  return KeyFromKeyText(kbrn.KeyTable.Entry(list, index));
}

std::uint32_t SerialFromEntryFields(const app::TKbrn& kbrn) {
  return (static_cast<std::uint32_t>(ReadWordField(kbrn.Ens1)) << 16) | ReadWordField(kbrn.Ens0);
}

void GenerateKey1(app::TKbrn& kbrn) { Generate(kbrn, true, false); }

void GenerateKey2(app::TKbrn& kbrn) { Generate(kbrn, false, true); }

void GenerateKeys(app::TKbrn& kbrn) { Generate(kbrn, true, true); }

void GenerateKeysOfSerial(app::TKbrn& kbrn) {
  Generate(kbrn, kbrn.Ckg1.ItemIndex() > 1, kbrn.Ckg2.ItemIndex() > 1);
}

void ShowKeyCheckHints(app::TKbrn& kbrn) {
  const texts::Language language = texts::CurrentLanguage(kbrn);
  for (const KeyList list : {KeyList::Key1, KeyList::Key2}) {
    const std::string hint = texts::StationTextWith(texts::StationText::KeyCheck, language,
                                                    KeyCheckText(KeyShown(kbrn, list)));
    for (controls::Edit* field : kbrn.KeyFields(list)) field->SetHint(hint);
  }
}

std::uint64_t KeyShown(app::TKbrn& kbrn, KeyList list) {
  std::array<std::uint16_t, 4> words{};
  const auto fields = kbrn.KeyFields(list);
  for (std::size_t i = 0; i < words.size(); ++i) words[i] = ReadWordField(*fields[i]);
  return KeyFromWords(words);
}

bool KeysMayBeProgrammed(app::TKbrn& kbrn) {
  if (!kbrn.KeyTableStandIn) return true;
  const auto typed = [&kbrn](int list, const controls::ComboBox& source) {
    const int entry = source.ItemIndex();
    return entry >= 0 && entry < ManufacturerKeyTable::kEntries &&
           kbrn.KeysTyped[static_cast<std::size_t>(list)][static_cast<std::size_t>(entry)];
  };
  const int method1 = kbrn.Ckg1.ItemIndex();
  const int method2 = kbrn.Ckg2.ItemIndex();
  bool chosen = method1 == 0 || typed(0, kbrn.Cmc1);
  if (method1 >= 3) chosen = chosen && typed(1, kbrn.Cmc2);  // the seed
  chosen = chosen && (method2 == 0 || typed(1, kbrn.Cmc2));
  if (chosen) return true;
  const texts::Language language = texts::CurrentLanguage(kbrn);
  texts::ShowProblem(kbrn,
                     texts::StorageNoticeText(texts::StorageNotice::DefaultKeysUnusable, language),
                     texts::HintText(texts::HintSentence::DefaultKeysWhy, language) + " " +
                         kbrn.KeyTableStandInReason);
  return false;
}

}  // namespace kb::card
