#pragma once
// The system ends the session: Windows shuts down or restarts, the user signs out, or an
// installer must replace the running program. Keyburn leaves then as for EXIT (see
// TKbrn::RequestExit), which takes a moment: a card action under way ends, its card is
// recorded and read back, the edited key table goes to the programmer, the port closes.
// A view holds the session's end back until the program has ended, and shows the
// reason this gives.

#include <string>

namespace kb::app {

class TKbrn;

// Asks the program to leave as EXIT does. Returns why the session waits: when this
// leave stays, as a first EXIT does that would lose cards, journal lines or the settings,
// what the message panel says (the operator decides, in the window or by ending the
// session again, which leaves as a second EXIT does); else that Keyburn is finishing its
// card and saving.
[[nodiscard]] std::string LeaveAtSessionEnd(TKbrn& kbrn);

}  // namespace kb::app
