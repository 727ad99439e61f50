#pragma once
// The start-up sequence of the main window, run by its construction once every
// control exists.

#include <string>

namespace kb::app {

class TKbrn;

void RunStartUp(TKbrn& kbrn);

// Something the operator should know before the run begins (a port map line that
// was ignored): the message panel shows summary and keeps details as its hint, and
// the run's first status text waits three seconds instead of a tenth so that the
// notice can be read. Called right after construction, before the first tick.
void ShowStartNotice(TKbrn& kbrn, const std::string& summary, const std::string& details);

}  // namespace kb::app
