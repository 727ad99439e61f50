#pragma once
// The display is lost while Keyburn runs (the X server or the Wayland compositor ends):
// the windows are gone and no operator can see or answer them, but the model needs no
// window. It leaves on its own as for EXIT (see TKbrn::RequestExit): a card action
// under way ends first, its card is recorded and read back (or seen to fail), then the
// cards only in memory, the journal lines and the settings are saved, an edited key
// table goes to the programmer, and the port closes.
//
// Where EXIT would wait for the operator, nobody is left to answer: a first EXIT that
// stays because something would be lost is followed by the second one, which leaves
// without it; a store request that the card cycle clears is asked again while a card
// is in the slot. A key table store that cannot happen (no card in the slot, the run
// halted, the store cut short by a failure) is given up, and the port closes without
// it. Standard error then gets what was left behind.

#include <cstdint>
#include <functional>
#include <string>

namespace kb::app {

class TKbrn;

// The exit status of a program that lost its display.
inline constexpr int kDisplayLostStatus = 3;

struct DisplayLostEnd {
  int exitStatus = kDisplayLostStatus;
  std::string error;  // for standard error, each line beginning "keyburn: "
};

// Returns once the model's clock has reached `atMs`. A clock that fires its timers as it
// goes (VirtualClock) ticks the run on the way; with any other the run is ticked here.
using WaitUntil = std::function<void(std::int64_t atMs)>;

// Lets go of the views (every observer of the main window, the Station window and their
// controls), asks to leave unless a leave is already under way, and drives the run's
// timer through `waitUntil` until the run has ended the program (Host::terminate).
[[nodiscard]] DisplayLostEnd LeaveWithoutDisplay(TKbrn& kbrn, const WaitUntil& waitUntil);

}  // namespace kb::app
