#include <gtest/gtest.h>

#include <set>
#include <string>

#include "support/TestWindow.h"
#include "texts/ControlCaptions.h"

namespace kb::texts {
namespace {

// Every word field is named by a label and a column heading of the window, and every
// control the table names is on the window: a renamed or new field shows up here.
TEST(ControlCaptions, NameEveryWordFieldByLabelsOfTheWindow) {
  kb::testing::TestWindow w;
  std::set<std::string_view> fields;
  for (const ControlCaption& entry : ControlCaptions()) {
    EXPECT_TRUE(fields.insert(entry.control).second) << entry.control << " appears twice";
    EXPECT_NE(w->FindControl(entry.control), nullptr) << entry.control;
    EXPECT_NE(dynamic_cast<controls::Label*>(w->FindControl(entry.label)), nullptr)
        << entry.control;
    if (!entry.column.empty()) {
      EXPECT_TRUE(entry.column == "Label24" || entry.column == "Label25") << entry.control;
    }
    // A group word is there in all three languages or in none.
    const bool grouped = !entry.GroupIn(Language::English).empty();
    for (const Language language : {Language::Hungarian, Language::German})
      EXPECT_EQ(!entry.GroupIn(language).empty(), grouped) << entry.control;
  }
  for (const controls::Edit* field : w->WordFields()) {
    const ControlCaption* entry = FindControlCaption(field->Name());
    ASSERT_NE(entry, nullptr) << field->Name();
    EXPECT_FALSE(entry->column.empty()) << field->Name();
  }
  EXPECT_EQ(FindControlCaption("Bprg"), nullptr);  // read by its own caption
}

}  // namespace
}  // namespace kb::texts
