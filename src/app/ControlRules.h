#pragma once
// The named rules that set the enabled state of the window's controls. No other
// code decides a control's enabled state on its own.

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

// Modify All Data rule: in Input from File the box is unticked; the rarely
// changed words, the transport code, the key choice, the port, the language and
// Auto Chk SER_0 are enabled exactly while the box is ticked.
void ApplyModifyAllDataRule(TKbrn& kbrn);

// Mode rule: the states of the current entry mode, then the Modify All Data rule,
// then the PROGRAM caption from its role.
void ApplyModeRule(TKbrn& kbrn);

// Error rule, after an initialisation or run error: PROGRAM becomes RESTART and is
// enabled with the port box; DELETE is disabled.
void ApplyErrorRule(TKbrn& kbrn);

}  // namespace kb::app
