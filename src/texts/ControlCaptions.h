#pragma once
// Which caption on the window names each control that has no caption of its own:
// the label beside or above it and, for a word field, the column heading above it
// and the words that say which group of fields it belongs to (the digits beside the
// key fields name a word only together with "Key1 word" or "Key2 word"). A view
// links each caption to its control and names a word field by what the window
// shows around it, e.g. "SER_0, DATA TO PROGRAM" or "Key1 word 2, DATA TO PROGRAM".

#include <array>
#include <span>
#include <string_view>

#include "texts/Language.h"

namespace kb::texts {

struct ControlCaption {
  std::string_view control;  // e.g. "Ens0"
  std::string_view label;    // the label that names it, e.g. "Label12"
  std::string_view column;   // a word field's column heading ("Label24", "Label25"), else empty
  std::array<std::string_view, kLanguageCount> group;  // English, Hungarian, German; may be empty

  [[nodiscard]] constexpr std::string_view GroupIn(Language language) const {
    return group[LanguageColumn(language)];
  }
};

// Every entry; a label that names fields in both columns comes first with its DATA
// TO PROGRAM field, the one the operator types into.
[[nodiscard]] std::span<const ControlCaption> ControlCaptions();

// The entry of a control, or nullptr when the control has a caption of its own.
[[nodiscard]] const ControlCaption* FindControlCaption(std::string_view control);

}  // namespace kb::texts
