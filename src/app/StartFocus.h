#pragma once
// Where the keyboard goes first: SER_0 of the data to program, or in the entry mode
// Input from File the first enabled paging button (the workfile box once the run has
// read its first card and a workfile of one card or none leaves them all disabled).
// The place is taken as soon as such a control is enabled, unless a control already has
// the keyboard. The window itself moves the keyboard there (RequestFocus), so every
// view only follows it.

#include "controls/Control.h"

namespace kb::app {

class TKbrn;

// Gives the keyboard to the start control when none has it yet and one is enabled;
// returns the control that has it now (nullptr: none yet). The window asks once
// start-up is over and from then on at the end of each tick of the run: the run's steps
// enable those controls (SER_0 with the first card, the paging buttons once the card is
// shown), and a step may enable a paging button that the same step disables again a
// moment later, so only the state a whole tick leaves counts. The operator's own acts
// give the keyboard to the control acted on.
controls::Control* PlaceStartFocus(TKbrn& kbrn);

}  // namespace kb::app
