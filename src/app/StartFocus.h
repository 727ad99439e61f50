#pragma once
// Where the keyboard goes first: SER_0 of the data to program, or in the entry mode
// Input from File the first enabled paging button (the workfile box once the run has
// read its first card and a workfile of one card or none leaves them all disabled).
// The place is taken as soon as such a control is enabled, unless a control already has
// the keyboard.

#include "controls/Control.h"

namespace kb::app {

class TKbrn;

// Gives the keyboard to the start control when none has it yet and one is enabled;
// returns the control that has it now (nullptr: none yet). Views call it once each
// handler that changed the controls has finished, and follow the window's focus.
controls::Control* PlaceStartFocus(TKbrn& kbrn);

}  // namespace kb::app
