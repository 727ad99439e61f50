#include "texts/SessionEndTexts.h"

#include <array>

namespace kb::texts {

std::string_view LeavingReason(Language language) {
  static constexpr std::array<std::string_view, kLanguageCount> kReason{
      "Keyburn is finishing its card and saving.",
      "A Keyburn befejezi a folyamatban lévő kártyát és ment.",
      "Keyburn beendet die laufende Karte und speichert.",
  };
  return kReason[LanguageColumn(language)];
}

}  // namespace kb::texts
