#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "texts/PortMapTexts.h"

namespace kb::texts {
namespace {

TEST(PortMapTexts, ThePanelTextCountsTheIgnoredLinesInEachLanguage) {
  struct Case {
    Language language;
    std::size_t count;
    const char* text;
  };
  const Case cases[] = {
      {Language::English, 1, "Ports.txt: 1 line ignored"},
      {Language::English, 5, "Ports.txt: 5 lines ignored"},
      {Language::Hungarian, 1, "Ports.txt: 1 sor kihagyva"},
      {Language::Hungarian, 5, "Ports.txt: 5 sor kihagyva"},
      {Language::German, 1, "Ports.txt: 1 Zeile ignoriert"},
      {Language::German, 5, "Ports.txt: 5 Zeilen ignoriert"},
  };
  for (const Case& c : cases) EXPECT_EQ(PortMapIgnoredText(c.language, c.count), c.text);
  EXPECT_EQ(PortMapUnreadableText(Language::German), "Ports.txt nicht lesbar");
  EXPECT_EQ(PortMapUnreadableHint(Language::English, PortMapText::TooLarge, {}),
            "Ports.txt cannot be read: too large for a port map");
  EXPECT_EQ(
      PortMapUnreadableHint(Language::Hungarian, PortMapText::Unreadable, "Permission denied"),
      "A Ports.txt nem olvasható: Permission denied");
}

TEST(PortMapTexts, TheHintListsTheLinesWithTheirReasons) {
  const std::vector<IgnoredPortLine> lines = {
      {2, "COMX /dev/ttyUSB1", PortMapText::NotAPortName, {}},
      {4, "COM2", PortMapText::NoDevice, {}},
      {5, "COM3 ttyUSB3", PortMapText::NotAbsolute, {}},
      {6, "COM1 /dev/ttyUSB4", PortMapText::GivenTwice, "COM1"},
  };
  EXPECT_EQ(PortMapIgnoredHint(Language::English, lines),
            "Ports.txt: 4 lines ignored\n"
            "line 2: COMX /dev/ttyUSB1 (not a port name COM1..COM16)\n"
            "line 4: COM2 (no device after the port name)\n"
            "line 5: COM3 ttyUSB3 (the device is not an absolute path)\n"
            "line 6: COM1 /dev/ttyUSB4 (COM1 is already given on an earlier line)");
  EXPECT_EQ(PortMapIgnoredHint(Language::German, {lines[3]}),
            "Ports.txt: 1 Zeile ignoriert\n"
            "Zeile 6: COM1 /dev/ttyUSB4 (COM1 steht schon in einer früheren Zeile)");
  EXPECT_EQ(PortMapIgnoredHint(Language::Hungarian, {lines[1]}),
            "Ports.txt: 1 sor kihagyva\n"
            "4. sor: COM2 (a portnév után nincs eszköz)");
}

// However long the file, the hint stays a few short lines: a tooltip taller than the
// screen or wider than it cannot be read.
TEST(PortMapTexts, TheHintStaysShortForAnyFile) {
  std::vector<std::string> texts;
  for (int i = 0; i < 25; ++i) texts.push_back("junk " + std::to_string(i));
  // A long line, written in a UTF-8 editor with accents, and a tab and a stray CR.
  texts[0] = "COM3\t/dev/" + std::string(200, 'x') + "\r";
  texts[1] = std::string(59, 'a') + "éé";
  std::vector<IgnoredPortLine> lines;
  for (std::size_t i = 0; i < texts.size(); ++i)
    lines.push_back({static_cast<int>(i) + 1, texts[i], PortMapText::NotAPortName, {}});

  for (const Language language : {Language::English, Language::Hungarian, Language::German}) {
    const std::string hint = PortMapIgnoredHint(language, lines);
    std::vector<std::string> rows;
    std::size_t start = 0;
    for (std::size_t end = hint.find('\n'); end != std::string::npos;
         end = hint.find('\n', start)) {
      rows.push_back(hint.substr(start, end - start));
      start = end + 1;
    }
    rows.push_back(hint.substr(start));
    ASSERT_EQ(rows.size(), 1 + kPortMapHintLines + 1);
    EXPECT_EQ(rows.front(), PortMapIgnoredText(language, 25));
    const std::string more[] = {"and 15 more", "és még 15", "und 15 weitere"};
    EXPECT_EQ(rows.back(), more[LanguageColumn(language)]);
    for (const std::string& row : rows) EXPECT_LT(row.size(), 140U) << row;
    EXPECT_EQ(hint.find('\t'), std::string::npos);
    EXPECT_EQ(hint.find('\r'), std::string::npos);
  }
  const std::string english = PortMapIgnoredHint(Language::English, lines);
  EXPECT_NE(english.find("line 1: COM3 /dev/" + std::string(50, 'x') + "\u2026 (not a port"),
            std::string::npos)
      << english;
  // Cut after whole characters: the first accented letter stays, the second goes.
  EXPECT_NE(english.find("line 2: " + std::string(59, 'a') + "é\u2026 ("), std::string::npos)
      << english;
  EXPECT_NE(english.find("line 10: junk 9 ("), std::string::npos);
  EXPECT_EQ(english.find("line 11:"), std::string::npos);
}

}  // namespace
}  // namespace kb::texts
