#pragma once
// The three languages of the window, and the rule that turns the language box's
// item index into one: 1 Hungarian, 2 German, any other value (0, no selection,
// an out-of-range index) English. Every text table is indexed by LanguageColumn.

#include <cstddef>

namespace kb::texts {

enum class Language { English = 0, Hungarian = 1, German = 2 };

inline constexpr std::size_t kLanguageCount = 3;

[[nodiscard]] constexpr Language LanguageFromIndex(int itemIndex) {
  switch (itemIndex) {
    case 1: return Language::Hungarian;
    case 2: return Language::German;
    default: return Language::English;
  }
}

// Column of a language in the three-column text tables: English, Hungarian, German.
[[nodiscard]] constexpr std::size_t LanguageColumn(Language language) {
  return static_cast<std::size_t>(language);
}

}  // namespace kb::texts
