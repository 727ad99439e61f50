#include "texts/RunStatusTexts.h"

#include <array>

namespace kb::texts {

namespace {

struct RunStatusEntry {
  int number;
  std::array<std::string_view, kLanguageCount> texts;  // English, Hungarian, German
};

// clang-format off
constexpr std::array<RunStatusEntry, 30> kRunStatus{{
    {0, {"   ", "   ", "   "}},
    {1, {"INIT SERIAL PORT", "SOROS PORT INICIALIZÁLÁS", "SERIAL PORT INITIALISIERUNG"}},
    {2, {"INIT OK.", "INICIALIZÁLÁS RENDBEN", "INITIALISIERUNG OK."}},
    {3, {"READING CARD", "KÁRTYA OLVASÁSA", "LESUNG DIE KARTE"}},
    {4, {"INSERT CARD, PLEASE", "KÉREM, TEGYEN BE KÁRTYÁT", "BITTE, KARTE EINWERFEN"}},
    {5, {"   ", "   ", "   "}},
    {7, {"SENDING DATA", "ADATOK KÜLDÉSE", "DATEN SENDUNG"}},
    {8, {"SAVING DATA", "ADATOK MENTÉSE", "DATEN SPEICHERUNG"}},
    {9, {"ERROR AT SAVING DATA", "HIBA AZ ADATOK MENTÉSÉNÉL", "FEHLER BEI SPEICHERUNG DATEN"}},
    {10, {"PROGRAMMING CARD", "KÁRTYA PROGRAMOZÁSA", "KARTE PROGRAMMIERUNG"}},
    {11, {"CARD PROGRAM OK.", "KÁRTYA PROGRAMOZÁS RENDBEN", "KARTE PROGRAMMIERUNG OK."}},
    {12, {"CARD PROGRAM ERROR", "KÁRTYA PROGRAMOZÁS HIBA", "FEHLER BEI KARTE PROGRAMMIERUNG"}},
    {13, {"DELETING CARD", "KÁRTYA TÖRLÉSE", "KARTE LÖSCHUNG"}},
    {14, {"CARD DELETE OK.", "KÁRTYA TÖRLÉS RENDBEN", "KARTE LÖSCHUNG OK."}},
    {15, {"CARD DELETE ERROR", "KÁRTYA TÖRLÉS HIBA", "FEHLER BEI KARTE LÖSCHUNG"}},
    {16, {"MODIFYING CARD", "KÁRTYA MÓDOSÍTÁSA", "KARTE ABÄNDERUNG"}},
    {17, {"CARD MODIFY OK.", "KÁRTYA MÓDOSÍTÁS RENDBEN", "KARTE ABÄNDERUNG OK."}},
    {18, {"CARD MODIFY ERROR", "KÁRTYA MÓDOSÍTÁS HIBA", "FEHLER BEI KARTE ABÄNDERUNG"}},
    {19, {"WRONG TRANSPORT CODE", "ROSSZ TRANSZPORT KÓD", "FALSCHER TRANSPORT CODE"}},
    {20, {"Uncompatible WINDOWS program", "Nem kompatibilis WINDOWS program", "Nicht kompatibeles WINDOWS Programm"}},
    {21, {"CONNECTION OR POWER ERROR", "CSATLAKOZÁS, VAGY TÁPFESZÜLTSÉG HIBA", "FEHLER DES ANSCHLUSSES ODER DES STROMES"}},
    {22, {"CONNECTION ERROR", "CSATLAKOZÁS HIBA", "FEHLER DES ANSCHLUSSES"}},
    {23, {"SERIAL PORT ERROR", "SOROS PORT HIBA", "SERIAL PORT FEHLER"}},
    {24, {"WRONG OR NO PROGRAMMER", "NINCS, VAGY ROSSZ PROGRAMOZÓ", "KEIN ODER FALSCHER PROGRAMMER"}},
    {25, {"UNKNOWN PROGRAMMER", "ISMERETLEN PROGRAMOZÓ", "UNBEKANNTER PROGRAMMER"}},
    {26, {"UNKNOWN PROGRAMMER", "ISMERETLEN PROGRAMOZÓ", "UNBEKANNTER PROGRAMMER"}},
    {27, {"SERIAL COMMUNICATION ERROR", "SOROS ADATFORGALOM HIBA", "SERIAL COMMUNIKATION FEHLER"}},
    {28, {"SERIAL COMMUNICATION ERROR", "SOROS ADATFORGALOM HIBA", "SERIAL COMMUNIKATION FEHLER"}},
    {29, {"DATA READ ERROR", "ADAT OLVASÁS HIBA", "FEHLER BEI DATEN LESUNG"}},
    {30, {"SERIAL PORT IS USED", "HASZNÁLT SOROS PORT", "SERIAL PORT IST GEBRAUCHEN"}},
}};
// clang-format on

}  // namespace

std::string_view RunStatusText(int number, Language language) {
  for (const RunStatusEntry& status : kRunStatus) {
    if (status.number == number) return status.texts[LanguageColumn(language)];
  }
  return {};
}

}  // namespace kb::texts
