#include "texts/StationTexts.h"

#include "texts/InterfaceTexts.h"
#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

using Texts = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

// In the order of StationText; "&" marks an access key, "%M" stands for the entry mode
// Manual input.
// clang-format off
constexpr auto kTable = std::to_array<Texts>({
    {"Station", "Állomás", "Station"},
    {"&Advance SER_0 after each card", "SER_0 &léptetése kártyánként", "SER_0 nach jeder Karte &erhöhen"},
    {"%M: after a card was programmed and recorded, SER_0 moves to the next serial number not in the workfile",
     "%M: programozott és rögzített kártya után a SER_0 a munkafájlban még nem szereplő következő sorszámra lép",
     "%M: nach einer programmierten und gespeicherten Karte geht SER_0 auf die nächste Serialnummer, die nicht in der Arbeitsdatei ist"},
    {"&Program blank cards on insertion", "Üres kártya &programozása behelyezéskor", "Leere Karten beim Einwerfen &programmieren"},
    {"With SER_0 advancing, in \"%M\": a blank card put into the programmer is programmed without a key press",
     "SER_0 léptetéssel, a \"%M\" módban: a programozóba tett üres kártya gombnyomás nélkül programozódik",
     "Mit SER_0 Erhöhung, im Modus \"%M\": eine leere Karte wird beim Einwerfen ohne Tastendruck programmiert"},
    {"&Refuse recorded serial numbers", "&Rögzített sorszám elutasítása", "Gespeicherte Serialnummern &ablehnen"},
    {"%M: PROGRAM with a serial number already in the workfile sends nothing",
     "%M: a munkafájlban már szereplő sorszámmal a PROGRAM nem küld semmit",
     "%M: PROGRAM mit einer Serialnummer aus der Arbeitsdatei sendet nichts"},
    {"&Journal of every attempt", "&Napló minden kísérletről", "&Journal jedes Versuchs"},
    {"Append every card action and key store to Journal-YYYY-MM.csv in the working folder",
     "Minden kártyaművelet és kulcsmentés a munkakönyvtár Journal-ÉÉÉÉ-HH.csv fájljába kerül",
     "Jede Kartenaktion und Schlüsselspeicherung wird an Journal-JJJJ-MM.csv im Arbeitsordner angehängt"},
    {"Pace the ba&tch to the programmer", "Tempó a programozó &válaszai szerint", "&Tempo nach dem Programmiergerät"},
    {"Read the programmer's answers as soon as they come instead of after fixed delays: a batch goes faster, the data sent, the checks and the records stay the same",
     "A programozó válaszai fix várakozás helyett azonnal beolvasódnak: a sorozat gyorsabb, a küldött adatok, az ellenőrzések és a rögzítések ugyanazok",
     "Die Antworten des Programmiergeräts werden gelesen, sobald sie kommen, statt nach festen Pausen: eine Serie geht schneller, gesendete Daten, Prüfungen und Einträge bleiben gleich"},
    {"This session", "Ez a munkamenet", "Diese Sitzung"},
    {"Card actions since the program started", "Kártyaműveletek a program indítása óta", "Kartenaktionen seit dem Programmstart"},
    {"Good: ", "Sikeres: ", "Gut: "},
    {"Failed: ", "Sikertelen: ", "Fehlerhaft: "},
    {"Verify errors: ", "Ellenőrzési hibák: ", "Prüffehler: "},
    {"&Close", "&Bezár", "&Schließen"},
    {"Close the Station window", "Az Állomás ablak bezárása", "Das Stationsfenster schließen"},
    {"Check value: ", "Ellenőrző érték: ", "Prüfwert: "},
    {"Sent: ", "Küldött: ", "Gesendet: "},
});
// clang-format on
static_assert(kTable.size() == kStationTextCount, "one row for every StationText");

}  // namespace

std::string StationTextIn(StationText text, Language language) {
  return FillPlaceholders(kTable[static_cast<std::size_t>(text)][LanguageColumn(language)],
                          {{'M', EntryModeName(kManualInputItem, language)}});
}

std::string StationTextWith(StationText text, Language language, std::string_view value) {
  std::string result(StationTextIn(text, language));
  result += value;
  return result;
}

}  // namespace kb::texts
