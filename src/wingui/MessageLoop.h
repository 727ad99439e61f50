#pragma once
// The message loop of keyburn.exe, and the pump that tests use to let the window
// handle what was posted to it.

#include <windows.h>

namespace kb::wingui {

class MainWindowView;

// Runs until the model ends the program (PostQuitMessage); gives the exit status.
// The Station and simulator windows get the dialog keys (Tab, Escape) of their own.
int RunMessageLoop(MainWindowView& view);

// Handles every message waiting for this thread's windows, then returns.
void PumpMessages(MainWindowView& view);

}  // namespace kb::wingui
