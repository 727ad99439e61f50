#pragma once
// The window texts that read the same in every language: the word row labels,
// the button captions, the combo box items and the language box's hint. The
// window sets them once when it creates its controls; nothing rewrites them
// later, except the PROGRAM button's caption, which follows the button's role
// (ProgramButtonCaption), and the key source names, which the settings file may
// replace (the items here are the built-in names).

#include <span>
#include <string_view>
#include <vector>

#include "texts/TextKind.h"

namespace kb::texts {

struct FixedText {
  std::string_view control;  // control name, e.g. "Label11"
  TextKind kind;             // Caption, Hint or ComboItem
  int item;                  // the item number for ComboItem, otherwise 0
  std::string_view text;
};

// Every fixed text; combo items appear in item order.
[[nodiscard]] std::span<const FixedText> FixedTexts();

// The entry for a control's text, or nullptr when there is none.
[[nodiscard]] const FixedText* FindFixedText(std::string_view control, TextKind kind, int item = 0);

// The items of a combo box in order ("Cpsp", "Cmc1", "Cmc2", "Ckg1", "Ckg2",
// "Clan"); empty for any other control.
[[nodiscard]] std::vector<std::string_view> FixedComboItems(std::string_view control);

// The PROGRAM button's caption by its role (its tag): 0 "&PROGRAM", 1 "&MODIFY",
// 2 "&RESTART"; any other role gives an empty view (the window never sets one).
[[nodiscard]] std::string_view ProgramButtonCaption(int role);

}  // namespace kb::texts
