#include "texts/LineTexts.h"

#include <array>

#include "texts/InterfaceTexts.h"
#include "texts/Placeholders.h"

namespace kb::texts {
namespace {

using Texts = std::array<std::string_view, kLanguageCount>;  // English, Hungarian, German

struct Row {
  LineText text;
  Texts forms;
};

// clang-format off
constexpr auto kTable = std::to_array<Row>({
    {LineText::NoRegistry,
     {"NO SERIAL REGISTRY", "NINCS SOROZATSZÁM-NYILVÁNTARTÁS", "KEINE SERIENNUMMERN-ABLAGE"}},
    {LineText::ReservedElsewhere,
     {"RESERVED BY %s", "FOGLALTA: %s", "RESERVIERT VON %s"}},
    {LineText::NoRegistryDetail,
     {"The serial registry cannot be reached (%s). PROGRAM in \"%M\" and a modify to another serial number wait for it; other modifies, Delete and reading cards go on, and the attempts are sent when it is back.",
      "A sorozatszám-nyilvántartás nem érhető el (%s). A \"%M\" módban a programozás és a más sorozatszámra módosítás addig vár; a többi módosítás, a törlés és a kártyák olvasása folytatódik, a kísérletek később kerülnek át.",
      "Die Seriennummern-Ablage ist nicht erreichbar (%s). PROGRAM im Modus \"%M\" und Ändern auf eine andere Seriennummer warten darauf; anderes Ändern, Löschen und Kartenlesen gehen weiter, die Versuche werden später gesendet."}},
    {LineText::ReservedDetail,
     {"Serial number %s is reserved by station %t since %d: nothing was sent to the card.",
      "A(z) %s sorozatszámot a(z) %t állomás foglalta le (%d óta): a kártyára nem ment adat.",
      "Die Seriennummer %s ist seit %d von Station %t reserviert: an die Karte wurde nichts gesendet."}},
    {LineText::RecordedDetail,
     {"Serial number %s was used by station %t: nothing was sent to the card.",
      "A(z) %s sorozatszámot a(z) %t állomás már felhasználta: a kártyára nem ment adat.",
      "Die Seriennummer %s wurde von Station %t verwendet: an die Karte wurde nichts gesendet."}},
    {LineText::MayHoldDetail,
     {"Serial number %s was sent to a card whose outcome is unknown (UNFINISHED CARD): that card may hold it. Nothing was sent; read that card, or choose another serial number.",
      "A(z) %s sorozatszám egy olyan kártyára ment, amelynek eredménye ismeretlen (BEFEJEZETLEN KÁRTYA): az a kártya hordozhatja. Nem ment adat; olvassa be azt a kártyát, vagy válasszon másik sorozatszámot.",
      "Die Seriennummer %s ging an eine Karte mit unbekanntem Ausgang (UNVOLLENDETE KARTE): diese Karte kann sie tragen. Nichts wurde gesendet; lesen Sie jene Karte, oder wählen Sie eine andere Seriennummer."}},
});
// clang-format on

}  // namespace

std::string LineTextIn(LineText text, Language language, std::string_view s, std::string_view t,
                       std::string_view d) {
  for (const Row& row : kTable) {
    if (row.text != text) continue;
    const std::string_view pattern = row.forms[static_cast<std::size_t>(language)];
    if (text == LineText::ReservedElsewhere && s.size() > kShownStationLength) {
      std::size_t cut = kShownStationLength;  // not inside a UTF-8 character
      while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0U) == 0x80U) --cut;
      s = s.substr(0, cut);
    }
    return FillPlaceholders(
        pattern, {{'s', s}, {'t', t}, {'d', d}, {'M', EntryModeName(kManualInputItem, language)}});
  }
  return {};
}

}  // namespace kb::texts
