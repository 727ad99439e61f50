#pragma once
// The start-up sequence of the main window, run by its construction once every
// control exists.

namespace kb::app {

class TKbrn;

void RunStartUp(TKbrn& kbrn);

}  // namespace kb::app
