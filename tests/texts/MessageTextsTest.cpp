#include <gtest/gtest.h>

#include <string_view>

#include "texts/Language.h"
#include "texts/Notices.h"
#include "texts/RunStatusTexts.h"

namespace kb::texts {
namespace {

constexpr Language kLanguages[] = {Language::English, Language::Hungarian, Language::German};

TEST(Notices, TextsByLetterAndLanguage) {
  struct Case {
    Notice notice;
    std::string_view english, hungarian, german;
  };
  const Case cases[] = {
      {Notice::WorkfileEmpty, "WORKING FILE IS EMPTY", "MUNKAFÁJL ÜRES", "ARBEITSDATEI IST LEER"},
      {Notice::WorkfileFull, "WORKING FILE IS FULL", "MUNKAFÁJL MEGTELT",
       "ARBEITSDATEI IST GEFÜLLT"},
      // German shows the Hungarian text of the integrity notice.
      {Notice::IntegrityError, "Data integrity error, contact ZORVAN",
       "Adat sérült, keresse meg a gyártót", "Adat sérült, keresse meg a gyártót"},
      {Notice::UserMethod, "for User algorithm contact the manufacturer",
       "User algoritmushoz keresse meg a gyártót",
       "Für User Algorithmus binden Sie mit ZORVAN an!"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NoticeText(c.notice, Language::English), c.english) << static_cast<char>(c.notice);
    EXPECT_EQ(NoticeText(c.notice, Language::Hungarian), c.hungarian)
        << static_cast<char>(c.notice);
    EXPECT_EQ(NoticeText(c.notice, Language::German), c.german) << static_cast<char>(c.notice);
  }
}

TEST(Notices, UnknownValueHasNoText) {
  for (const Language language : kLanguages) {
    EXPECT_TRUE(NoticeText(static_cast<Notice>('e'), language).empty());
    EXPECT_TRUE(NoticeText(static_cast<Notice>('X'), language).empty());
    EXPECT_TRUE(NoticeText(static_cast<Notice>('\0'), language).empty());
  }
}

TEST(RunStatusTexts, SampleTextsWordForWord) {
  struct Case {
    int number;
    std::string_view english, hungarian, german;
  };
  const Case cases[] = {
      {0, "   ", "   ", "   "},
      {1, "INIT SERIAL PORT", "SOROS PORT INICIALIZÁLÁS", "SERIAL PORT INITIALISIERUNG"},
      {4, "INSERT CARD, PLEASE", "KÉREM, TEGYEN BE KÁRTYÁT", "BITTE, KARTE EINWERFEN"},
      {5, "   ", "   ", "   "},
      {7, "SENDING DATA", "ADATOK KÜLDÉSE", "DATEN SENDUNG"},
      {11, "CARD PROGRAM OK.", "KÁRTYA PROGRAMOZÁS RENDBEN", "KARTE PROGRAMMIERUNG OK."},
      {16, "MODIFYING CARD", "KÁRTYA MÓDOSÍTÁSA", "KARTE ABÄNDERUNG"},
      {20, "Uncompatible WINDOWS program", "Nem kompatibilis WINDOWS program",
       "Nicht kompatibeles WINDOWS Programm"},
      {21, "CONNECTION OR POWER ERROR", "CSATLAKOZÁS, VAGY TÁPFESZÜLTSÉG HIBA",
       "FEHLER DES ANSCHLUSSES ODER DES STROMES"},
      {24, "WRONG OR NO PROGRAMMER", "NINCS, VAGY ROSSZ PROGRAMOZÓ",
       "KEIN ODER FALSCHER PROGRAMMER"},
      {29, "DATA READ ERROR", "ADAT OLVASÁS HIBA", "FEHLER BEI DATEN LESUNG"},
      {30, "SERIAL PORT IS USED", "HASZNÁLT SOROS PORT", "SERIAL PORT IST GEBRAUCHEN"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunStatusText(c.number, Language::English), c.english) << c.number;
    EXPECT_EQ(RunStatusText(c.number, Language::Hungarian), c.hungarian) << c.number;
    EXPECT_EQ(RunStatusText(c.number, Language::German), c.german) << c.number;
  }
}

TEST(RunStatusTexts, EveryNumberButSixHasATextInEveryLanguage) {
  for (const Language language : kLanguages) {
    for (int number = 0; number <= 30; ++number) {
      EXPECT_EQ(RunStatusText(number, language).empty(), number == 6) << number;
    }
    for (const int pair : {25, 27})
      EXPECT_EQ(RunStatusText(pair, language), RunStatusText(pair + 1, language)) << pair;
    for (const int unknown : {-1, 31, 100, 920})
      EXPECT_TRUE(RunStatusText(unknown, language).empty());
  }
  // Only 0 and 5 are blank; every other text says something.
  for (int number = 1; number <= 30; ++number) {
    if (number == 5 || number == 6) continue;
    EXPECT_NE(RunStatusText(number, Language::English), "   ") << number;
  }
}

TEST(RunStatusTexts, LanguageIndexWithoutAColumnReadsEnglish) {
  EXPECT_EQ(RunStatusText(3, LanguageFromIndex(-1)), "READING CARD");
  EXPECT_EQ(RunStatusText(3, LanguageFromIndex(1)), "KÁRTYA OLVASÁSA");
  EXPECT_EQ(RunStatusText(3, LanguageFromIndex(2)), "LESUNG DIE KARTE");
}

}  // namespace
}  // namespace kb::texts
