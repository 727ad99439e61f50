#pragma once
// The interface text table: the 51 texts that the window rewrites whenever the
// language changes, in the order they are applied, each with its English,
// Hungarian and German string. The strings are UTF-8 constants of the program.
// Every language sets the same 51 (control, kind, item) entries, so after any
// sequence of language changes the window shows exactly the current language.
//
// Applying them: for each entry, a Caption replaces the control's caption, a Hint
// its hint, a RadioItem the text of that item of the radio group (keeping the
// selection and running no mode change).

#include <array>
#include <span>
#include <string_view>

#include "texts/Language.h"
#include "texts/TextKind.h"

namespace kb::texts {

struct InterfaceText {
  std::string_view control;  // control name, e.g. "CBma"
  TextKind kind;             // Caption, Hint or RadioItem
  int item;                  // the radio group item for RadioItem, otherwise 0
  std::array<std::string_view, kLanguageCount> texts;  // English, Hungarian, German

  [[nodiscard]] constexpr std::string_view In(Language language) const {
    return texts[LanguageColumn(language)];
  }
};

inline constexpr std::size_t kInterfaceTextCount = 51;

// The whole table in order of application.
[[nodiscard]] std::span<const InterfaceText, kInterfaceTextCount> InterfaceTexts();

// The entry for a control's text, or nullptr when the table has none (the text is
// then the same in every language; see FixedTexts).
[[nodiscard]] const InterfaceText* FindInterfaceText(std::string_view control, TextKind kind,
                                                     int item = 0);

// The entry modes by their item of the radio group RGem.
inline constexpr int kInputFromFileItem = 0;
inline constexpr int kManualInputItem = 1;
inline constexpr int kModifyCardItem = 2;

// The name of an entry mode as RGem shows it in `language` ("Input from file", "Manual
// input", "Modify card" in English): every text that speaks of a mode names it so, and
// the tables' texts write it as a placeholder, "%M" for Manual input and "%C" for
// Modify card. Empty for another item.
[[nodiscard]] std::string_view EntryModeName(int mode, Language language);

}  // namespace kb::texts
