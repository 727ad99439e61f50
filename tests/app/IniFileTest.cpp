#include <gtest/gtest.h>

#include "app/IniFile.h"

namespace kb::app {
namespace {

TEST(IniFile, ReadsSectionsAndKeysAsQSettingsWritesThemAndAsPeopleEditThem) {
  const IniFile file = ParseIni(
      "\xEF\xBB\xBF; written by hand\r\n"
      "[station]\r\n"
      "advance_serial=false\r\n"
      "\r\n"
      "  journal =  true \t\r\n"
      "# a comment\n"
      "[ line ]\n"
      "width=3=4\n"
      "[station]\n"
      "journal=false");
  const std::vector<IniEntry> expected = {
      {"station", "advance_serial", "false", 3},
      {"station", "journal", "true", 5},
      {"line", "width", "3=4", 8},
      {"station", "journal", "false", 10},
  };
  EXPECT_EQ(file.entries, expected);
  EXPECT_TRUE(file.badLines.empty());
  ASSERT_NE(file.Find("station", "journal"), nullptr);
  EXPECT_EQ(file.Find("station", "journal")->value, "false") << "the last one counts";
  EXPECT_EQ(file.Find("line", "journal"), nullptr);
  EXPECT_EQ(file.Find("Station", "journal"), nullptr) << "names are case-sensitive";
}

TEST(IniFile, LinesThatAreNeitherSectionNorKeyAreKeptByNumber) {
  const IniFile file = ParseIni("[station\nno equals sign\n=true\n[station]\nok=1\n\x01\x02\n");
  EXPECT_EQ(file.badLines, (std::vector<std::size_t>{1, 2, 3, 6}));
  ASSERT_EQ(file.entries.size(), 1u);
  EXPECT_EQ(file.entries[0], (IniEntry{"station", "ok", "1", 5}));
  EXPECT_TRUE(ParseIni("").entries.empty());
}

TEST(IniFile, WritesTheBytesQSettingsWrites) {
  // What QSettings 6.4 wrote for these keys, byte for byte.
  EXPECT_EQ(
      WriteIni({{"station", "journal", "true"},
                {"station", "advance_serial", "false"},
                {"line", "zone", "2"},
                {"station", "auto_program", "false"}}),
      "[line]\nzone=2\n\n[station]\nadvance_serial=false\nauto_program=false\njournal=true\n");
  EXPECT_EQ(WriteIni({}), "");
  const std::string written = WriteIni({{"station", "journal", "true"}, {"line", "zone", "2"}});
  const IniFile read = ParseIni(written);
  ASSERT_EQ(read.entries.size(), 2u);
  EXPECT_EQ(read.Find("station", "journal")->value, "true");
  EXPECT_EQ(read.Find("line", "zone")->value, "2");
}

}  // namespace
}  // namespace kb::app
