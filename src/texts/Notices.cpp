#include "texts/Notices.h"

#include <array>

namespace kb::texts {

namespace {

struct NoticeEntry {
  Notice notice;
  std::array<std::string_view, kLanguageCount> texts;  // English, Hungarian, German
};

constexpr std::array<NoticeEntry, 9> kNotices{{
    {Notice::WorkfileEmpty, {"WORKING FILE IS EMPTY", "MUNKAFÁJL ÜRES", "ARBEITSDATEI IST LEER"}},
    {Notice::WorkfileFull,
     {"WORKING FILE IS FULL", "MUNKAFÁJL MEGTELT", "ARBEITSDATEI IST GEFÜLLT"}},
    {Notice::IntegrityError,
     {"Data integrity error, contact ZORVAN", "Adat sérült, keresse meg a gyártót",
      "Adat sérült, keresse meg a gyártót"}},
    {Notice::UserMethod,
     {"for User algorithm contact the manufacturer", "User algoritmushoz keresse meg a gyártót",
      "Für User Algorithmus binden Sie mit ZORVAN an!"}},
    // The production station's notices.
    {Notice::VerifyError,
     {"CARD VERIFY ERROR", "KÁRTYA ELLENŐRZÉS HIBA", "FEHLER BEI KARTE PRÜFUNG"}},
    {Notice::SerialRecorded,
     {"SERIAL ALREADY RECORDED", "SORSZÁM MÁR RÖGZÍTVE", "SERIALNUMMER SCHON GESPEICHERT"}},
    {Notice::BlankCardWanted,
     {"INSERT A BLANK CARD, PLEASE", "KÉREM, TEGYEN BE ÜRES KÁRTYÁT",
      "BITTE, LEERE KARTE EINWERFEN"}},
    {Notice::NoSerialAbove,
     {"NO FREE SER_0 ABOVE THIS ONE", "NINCS SZABAD NAGYOBB SER_0", "KEINE FREIE HÖHERE SER_0"}},
    {Notice::SerialReserved,
     {"SER_0 FFFF CANNOT BE RECORDED", "SER_0 FFFF CANNOT BE RECORDED",
      "SER_0 FFFF CANNOT BE RECORDED"}},
}};

}  // namespace

std::string_view NoticeText(Notice notice, Language language) {
  for (const NoticeEntry& entry : kNotices) {
    if (entry.notice == notice) return entry.texts[LanguageColumn(language)];
  }
  return {};
}

}  // namespace kb::texts
