#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "texts/BatchTexts.h"
#include "texts/InterfaceTexts.h"
#include "texts/Language.h"
#include "texts/LineTexts.h"
#include "texts/StationTexts.h"

namespace kb::texts {
namespace {

constexpr Language kLanguages[] = {Language::English, Language::Hungarian, Language::German};
constexpr int kModes[] = {kInputFromFileItem, kManualInputItem, kModifyCardItem};

// Every name of an entry mode that is not the one `language` shows for it: the other
// languages' radio items and the modes' names as the code calls them.
std::vector<std::string_view> ForeignModeNames(Language language) {
  std::vector<std::string_view> names{"Input from File", "Manual Entry", "Modify Card"};
  for (const Language other : kLanguages)
    for (const int mode : kModes)
      if (EntryModeName(mode, other) != EntryModeName(mode, language))
        names.push_back(EntryModeName(mode, other));
  return names;
}

TEST(EntryModeNames, AreTheRadioItemsOfEachLanguage) {
  EXPECT_EQ(EntryModeName(kInputFromFileItem, Language::English), "Input from file");
  EXPECT_EQ(EntryModeName(kManualInputItem, Language::Hungarian), "Kézi bevitel");
  EXPECT_EQ(EntryModeName(kModifyCardItem, Language::German), "Karte abändern");
  EXPECT_EQ(EntryModeName(3, Language::English), "");
}

// The hints that speak of an entry mode name it as the window's radio group does in the
// window's language, and never in another language.
TEST(EntryModeNames, HintsNameTheModeInTheWindowsLanguage) {
  struct Case {
    std::string_view what;
    int mode;
    std::string (*text)(Language);
  };
  const Case cases[] = {
      {"registry away", kManualInputItem,
       [](Language l) { return LineTextIn(LineText::NoRegistryDetail, l, "timeout"); }},
      {"unsaved cards kept", kModifyCardItem,
       [](Language l) { return BatchTextIn(BatchText::UnsavedKeptAs, l, 0, "Batch.kbw.1"); }},
      {"advance SER_0", kManualInputItem,
       [](Language l) { return StationTextIn(StationText::AdvanceSerialHint, l); }},
      {"program on insertion", kManualInputItem,
       [](Language l) { return StationTextIn(StationText::AutoProgramHint, l); }},
      {"refuse recorded serial", kManualInputItem,
       [](Language l) { return StationTextIn(StationText::RefuseRecordedSerialHint, l); }},
  };
  for (const Language language : kLanguages) {
    const std::vector<std::string_view> foreign = ForeignModeNames(language);
    for (const Case& c : cases) {
      const std::string hint = c.text(language);
      const auto where = [&] {
        return std::string(c.what) + " in language " + std::to_string(static_cast<int>(language)) +
               ": " + hint;
      };
      EXPECT_NE(hint.find(EntryModeName(c.mode, language)), std::string::npos) << where();
      EXPECT_EQ(hint.find('%'), std::string::npos) << where();
      for (const std::string_view name : foreign)
        EXPECT_EQ(hint.find(name), std::string::npos) << name << " in " << where();
    }
  }
}

// Beyond the hints above, no text of these tables names a mode in another language.
TEST(EntryModeNames, NoLineBatchOrStationTextNamesAModeInAnotherLanguage) {
  for (const Language language : kLanguages) {
    const std::vector<std::string_view> foreign = ForeignModeNames(language);
    std::vector<std::string> all;
    for (int t = 0; t <= static_cast<int>(LineText::RecordedDetail); ++t)
      all.push_back(LineTextIn(static_cast<LineText>(t), language));
    for (int t = 0; t <= static_cast<int>(BatchText::StopKey); ++t)
      all.push_back(BatchTextIn(static_cast<BatchText>(t), language));
    for (std::size_t t = 0; t < kStationTextCount; ++t)
      all.push_back(StationTextIn(static_cast<StationText>(t), language));
    for (const std::string& text : all)
      for (const std::string_view name : foreign)
        EXPECT_EQ(text.find(name), std::string::npos) << name << " in: " << text;
  }
}

}  // namespace
}  // namespace kb::texts
