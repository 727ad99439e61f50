#pragma once
// Which property of a control a text table entry sets.

namespace kb::texts {

enum class TextKind {
  Caption,    // the control's caption
  Hint,       // the control's tooltip
  RadioItem,  // the text of one item of a radio group, in place (selection kept)
  ComboItem,  // the text of one item of a combo box
};

}  // namespace kb::texts
