#pragma once
// The key-press handling of the DATA TO PROGRAM word fields: the entry routine on
// the field's text, caret and entry count (the field's Tag), and what follows it in
// the SER_0 field and in the key fields.

#include "card/ManufacturerKeyTable.h"
#include "controls/Edit.h"

namespace kb::app {
class TKbrn;
}

namespace kb::card {

// Runs the entry routine on the field. An accepted key writes the new text (the
// caret stays) and the new entry count and is consumed (0); a refused key changes
// nothing and comes back as the bell (7).
[[nodiscard]] char EnterWordKey(controls::Edit& field, char key);

// Ens0: the entry routine; a text that would read FFFF (the workfile's end marker)
// becomes FFFE and the key is refused; then the decimal SER_0 follows.
[[nodiscard]] char EnterSer0Key(app::TKbrn& kbrn, char key);

// A key field (row 0..3 of Key1 or Key2): the entry routine, then the key table
// is marked edited (for a refused key too) and the chosen source's entry takes the
// field's word. No key is derived again; an accepted key shows the key check hints.
[[nodiscard]] char EnterKeyWordKey(app::TKbrn& kbrn, KeyList list, int row, char key);

}  // namespace kb::card
