#pragma once
// The start-up sequence of the main window, run by its construction once every
// control exists.

#include <string>

namespace kb::programmer {
struct PortMapFile;
}

namespace kb::app {

class TKbrn;

void RunStartUp(TKbrn& kbrn);

// Something the operator should know before the run begins (a port map line that
// was ignored): the message panel shows summary and keeps details as its hint, and
// the run's first status text waits three seconds instead of a tenth so that the
// notice can be read. Called right after construction, before the first tick.
void ShowStartNotice(TKbrn& kbrn, const std::string& summary, const std::string& details);

// The start notice for a port map with ignored lines or one that cannot be read, in
// the window's language (the settings' language, applied by then); nothing for a clean
// one. Called right after construction, before the first tick.
void ShowPortMapNotice(TKbrn& kbrn, const programmer::PortMapFile& portMap);

}  // namespace kb::app
