#pragma once
// The named rules that set the enabled state of the window's controls.

#include "card/ManufacturerKeyTable.h"

namespace kb::app {

class TKbrn;

inline constexpr int kModeInputFromFile = 0;
inline constexpr int kModeManualEntry = 1;
inline constexpr int kModeModifyCard = 2;
inline constexpr int kMethodSimple = 1;

// Key word rule: a key's four fields are editable only in Manual Entry with the
// method "Simple"; otherwise the operator sees them but cannot type into them.
void ApplyKeyWordRule(TKbrn& kbrn, card::KeyList list);

}  // namespace kb::app
