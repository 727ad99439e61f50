#include "texts/Notices.h"

#include <array>

namespace kb::texts {

namespace {

struct Notice {
  char letter;
  std::array<std::string_view, kLanguageCount> texts;  // English, Hungarian, German
};

constexpr std::array<Notice, 8> kNotices{{
    {'E', {"WORKING FILE IS EMPTY", "MUNKAFÁJL ÜRES", "ARBEITSDATEI IST LEER"}},
    {'F', {"WORKING FILE IS FULL", "MUNKAFÁJL MEGTELT", "ARBEITSDATEI IST GEFÜLLT"}},
    {'I',
     {"Data integrity error, contact ZORVAN", "Adat sérült, keresse meg a gyártót",
      "Adat sérült, keresse meg a gyártót"}},
    {'U',
     {"for User algorithm contact the manufacturer", "User algoritmushoz keresse meg a gyártót",
      "Für User Algorithmus binden Sie mit ZORVAN an!"}},
    // The production station's notices.
    {'V', {"CARD VERIFY ERROR", "KÁRTYA ELLENŐRZÉS HIBA", "FEHLER BEI KARTE PRÜFUNG"}},
    {'R', {"SERIAL ALREADY RECORDED", "SORSZÁM MÁR RÖGZÍTVE", "SERIALNUMMER SCHON GESPEICHERT"}},
    {'B',
     {"INSERT A BLANK CARD, PLEASE", "KÉREM, TEGYEN BE ÜRES KÁRTYÁT",
      "BITTE, LEERE KARTE EINWERFEN"}},
    {'H',
     {"NO FREE SER_0 ABOVE THIS ONE", "NINCS SZABAD NAGYOBB SER_0", "KEINE FREIE HÖHERE SER_0"}},
}};

}  // namespace

std::string_view NoticeText(char letter, Language language) {
  for (const Notice& notice : kNotices) {
    if (notice.letter == letter) return notice.texts[LanguageColumn(language)];
  }
  return {};
}

}  // namespace kb::texts
