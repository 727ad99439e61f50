#pragma once
// The named rules that set the enabled state of the window's controls. No other
// code decides a control's enabled state on its own: the handlers, the run and the
// workfile code call these rules at the moments the rules name.

#include "card/ManufacturerKeyTable.h"
#include "controls/Edit.h"

namespace kb::app {

class TKbrn;

inline constexpr int kModeInputFromFile = 0;
inline constexpr int kModeManualEntry = 1;
inline constexpr int kModeModifyCard = 2;
inline constexpr int kMethodSimple = 1;

// The PROGRAM button's role is its Tag.
inline constexpr int kRoleProgram = 0;
inline constexpr int kRoleModify = 1;
inline constexpr int kRoleRestart = 2;

// Design rule: the controls disabled when the window is made. Start-up and the
// entry mode rules decide from there.
void ApplyDesignRule(TKbrn& kbrn);
// A word field is disabled as it is styled.
void ApplyDesignRule(controls::Edit& wordField);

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

// Navigation rule. In Manual Entry and Modify Card the workfile cannot be paged (see
// ApplyNavigationLockRule). In Input from File the paging buttons and the workfile
// box are enabled and the search button disabled; then, by CurrentPosition, first and
// previous are disabled below slot 2, next and last at position 0 or at or above the
// last card.
void ApplyNavigationRule(TKbrn& kbrn);
// Navigation lock, also while the run starts: the paging buttons, the workfile box
// and its open button are disabled; the search button is enabled. The box shows the
// open workfile again (a name typed but never opened is dropped).
void ApplyNavigationLockRule(TKbrn& kbrn);

// Workfile box rule: a chosen or typed name other than the open workfile's offers the
// open button (it is never withdrawn here); opening a workfile withdraws it.
void ApplyWorkfileChosenRule(TKbrn& kbrn);
void ApplyWorkfileOpenedRule(TKbrn& kbrn);

// Card presence rule of the run: PROGRAM and DELETE are enabled exactly while the
// card status is "present".
void ApplyCardPresenceRule(TKbrn& kbrn);
// Once the run takes a request, PROGRAM and DELETE are disabled until it is done.
void ApplyRequestTakenRule(TKbrn& kbrn);
// After the run has read a card: the mode rule, then PROGRAM is enabled.
void ApplyCardReadRule(TKbrn& kbrn);

// The caption of PROGRAM from its role: "&PROGRAM", "&MODIFY" or "&RESTART".
void ShowProgramCaption(TKbrn& kbrn);

}  // namespace kb::app
