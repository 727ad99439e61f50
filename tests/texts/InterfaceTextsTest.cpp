#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "texts/FixedTexts.h"
#include "texts/InterfaceTexts.h"
#include "texts/Language.h"

namespace kb::texts {
namespace {

TEST(Language, FromItemIndex) {
  EXPECT_EQ(LanguageFromIndex(0), Language::English);
  EXPECT_EQ(LanguageFromIndex(1), Language::Hungarian);
  EXPECT_EQ(LanguageFromIndex(2), Language::German);
  for (const int other : {-1, 3, 7, 100}) EXPECT_EQ(LanguageFromIndex(other), Language::English);
}

TEST(InterfaceTexts, EveryLanguageSetsTheSame51DistinctEntries) {
  const auto table = InterfaceTexts();
  ASSERT_EQ(table.size(), 51u);
  std::set<std::tuple<std::string_view, TextKind, int>> keys;
  for (const InterfaceText& entry : table) {
    EXPECT_TRUE(keys.emplace(entry.control, entry.kind, entry.item).second)
        << entry.control << " appears twice";
    EXPECT_NE(entry.kind, TextKind::ComboItem) << entry.control;
    if (entry.kind != TextKind::RadioItem) {
      EXPECT_EQ(entry.item, 0) << entry.control;
    }
    for (const Language language : {Language::English, Language::Hungarian, Language::German})
      EXPECT_FALSE(entry.In(language).empty()) << entry.control;
  }
}

TEST(InterfaceTexts, SampleEntriesInOrderAndWordForWord) {
  struct Case {
    std::size_t order;  // 1-based place in the order of application
    std::string_view control;
    TextKind kind;
    int item;
    std::string_view english, hungarian, german;
  };
  const Case cases[] = {
      {1, "CBma", TextKind::Caption, 0, "Modify all data", "Minden adat mód.", "Alle Daten abänd."},
      {4, "CBsn", TextKind::Hint, 0, "Generate auto check data for SER_0",
       "Automatikus sorszám ellenőrzőjel generálás", "Autocheck Daten für SER_0 erzeugen"},
      {5, "RGem", TextKind::RadioItem, 0, "Input from file", "Bevitel fájlból",
       "Eingeb. aus Datei"},
      {6, "RGem", TextKind::RadioItem, 1, "Manual input", "Kézi bevitel", "Manuell Eingebung"},
      {7, "RGem", TextKind::RadioItem, 2, "Modify card", "Kártya módosítás", "Karte abändern"},
      {8, "RGem", TextKind::Hint, 0, "Select mode of data input", "Adatbevitel módja",
       "Methode der Dateneingebung"},
      {13, "Label13", TextKind::Hint, 0, "HCS410 serial number word1 (higher)",
       "HCS410 sorszám 1. szó (felső)", "HCS410 Serialnummer Wort 1 (oben)"},
      {22, "Label24", TextKind::Caption, 0, "DATA TO PROGRAM", "PROGRAMOZANDÓ ADATOK",
       "PROGRAMMIERENDE DATEN"},
      {30, "Label32", TextKind::Caption, 0, "Time", "Idő", "Zeit"},
      {34, "Bnxt", TextKind::Hint, 0, "Select next (next higher serial number) card",
       "Következő (nagyobb sorszámú) kártya kiválasztása",
       "Nachfolgende Karte (mit hocherer Serialnummer) auswählen"},
      {49, "Ptim", TextKind::Hint, 0, "Time of last modification", "Utolsó módosítás időpontja",
       "Zeit der letzten Änderung"},
      {50, "Pmsg", TextKind::Hint, 0, "Messages from programmer", "Üzenetek a programozótól",
       "Botschaften von dem Programmer"},
      {51, "Pcdn", TextKind::Hint, 0, "Total number of card in workfile",
       "Kártyák száma a munkafájlban", "Zahl den Karten in der Arbeitsdatei"},
  };
  const auto table = InterfaceTexts();
  for (const auto& c : cases) {
    const InterfaceText& entry = table[c.order - 1];
    EXPECT_EQ(entry.control, c.control) << c.order;
    EXPECT_EQ(entry.kind, c.kind) << c.order;
    EXPECT_EQ(entry.item, c.item) << c.order;
    EXPECT_EQ(entry.In(Language::English), c.english) << c.order;
    EXPECT_EQ(entry.In(Language::Hungarian), c.hungarian) << c.order;
    EXPECT_EQ(entry.In(Language::German), c.german) << c.order;
    EXPECT_EQ(FindInterfaceText(c.control, c.kind, c.item), &entry) << c.order;
  }
}

TEST(InterfaceTexts, TransportLabelsShareTheirHintInEachLanguage) {
  const InterfaceText* first = FindInterfaceText("Label20", TextKind::Hint);
  const InterfaceText* second = FindInterfaceText("Label21", TextKind::Hint);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->texts, second->texts);
  EXPECT_EQ(first->In(Language::Hungarian), "HCS410 módosítást engedélyező kód");
}

TEST(InterfaceTexts, HungarianLettersOutsideLatin1ArePresent) {
  std::string hungarian;
  for (const InterfaceText& entry : InterfaceTexts()) hungarian += entry.In(Language::Hungarian);
  EXPECT_NE(hungarian.find("ő"), std::string::npos);
  EXPECT_NE(hungarian.find("Ü"), std::string::npos);
  EXPECT_NE(hungarian.find("á"), std::string::npos);
}

TEST(InterfaceTexts, FindMissesTextsOutsideTheTable) {
  EXPECT_EQ(FindInterfaceText("Clan", TextKind::Hint), nullptr);
  EXPECT_EQ(FindInterfaceText("Label11", TextKind::Caption), nullptr);
  EXPECT_EQ(FindInterfaceText("RGem", TextKind::RadioItem, 3), nullptr);
}

TEST(FixedTexts, NoFixedTextIsAlsoTranslated) {
  std::set<std::tuple<std::string_view, TextKind, int>> keys;
  for (const FixedText& entry : FixedTexts()) {
    EXPECT_TRUE(keys.emplace(entry.control, entry.kind, entry.item).second) << entry.control;
    EXPECT_EQ(FindInterfaceText(entry.control, entry.kind, entry.item), nullptr) << entry.control;
  }
}

TEST(FixedTexts, LabelsButtonsAndItems) {
  struct Case {
    std::string_view control;
    TextKind kind;
    int item;
    std::string_view text;
  };
  const Case cases[] = {
      {"Label3", TextKind::Caption, 0, "0"},
      {"Label10", TextKind::Caption, 0, "3"},
      {"Label11", TextKind::Caption, 0, "Config. word"},
      {"Label18", TextKind::Caption, 0, "HOP Code"},
      {"Label20", TextKind::Caption, 0, "Transport"},
      {"Label21", TextKind::Caption, 0, "Code"},
      {"Label23", TextKind::Caption, 0, "1"},
      {"Label26", TextKind::Caption, 0, "Discrim. Cntr."},
      {"Label34", TextKind::Caption, 0, "Port"},
      {"Bext", TextKind::Caption, 0, "E&XIT"},
      {"Bprr", TextKind::Caption, 0, "PR&IOR"},
      {"Bprg", TextKind::Caption, 0, "&PROGRAM"},
      {"Clan", TextKind::Hint, 0, "Language - Sprache - Nyelv"},
      {"RGem", TextKind::Caption, 0, " "},
  };
  for (const auto& c : cases) {
    const FixedText* entry = FindFixedText(c.control, c.kind, c.item);
    ASSERT_NE(entry, nullptr) << c.control;
    EXPECT_EQ(entry->text, c.text) << c.control;
  }

  using Items = std::vector<std::string_view>;
  EXPECT_EQ(FixedComboItems("Cpsp"),
            (Items{"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"}));
  EXPECT_EQ(FixedComboItems("Cmc1"),
            (Items{"ZORVAN1", "ManufAA1", "ManufBB1", "ManufCC1", "ManufDD1"}));
  EXPECT_EQ(FixedComboItems("Cmc2"),
            (Items{"ZORVAN2", "ManufAA2", "ManufBB2", "ManufCC2", "ManufDD2"}));
  EXPECT_EQ(FixedComboItems("Ckg1"),
            (Items{"Zero Key", "Simple", "Normal", "Secure XOR", "Secure Decrypted", "User1"}));
  EXPECT_EQ(FixedComboItems("Ckg2"), (Items{"Zero Key", "Simple", "Normal", "User2"}));
  EXPECT_EQ(FixedComboItems("Clan"), (Items{"English", "Magyar", "Deutsch"}));
  EXPECT_TRUE(FixedComboItems("Label3").empty());
}

TEST(FixedTexts, ProgramButtonCaptionFollowsTheRole) {
  EXPECT_EQ(ProgramButtonCaption(0), "&PROGRAM");
  EXPECT_EQ(ProgramButtonCaption(1), "&MODIFY");
  EXPECT_EQ(ProgramButtonCaption(2), "&RESTART");
  EXPECT_TRUE(ProgramButtonCaption(3).empty());
  EXPECT_TRUE(ProgramButtonCaption(-1).empty());
}

}  // namespace
}  // namespace kb::texts
