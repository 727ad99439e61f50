#pragma once
// Window subclassing kept inside the process: a chain of procedures put in front of a
// window's own, as comctl32's SetWindowSubclass chains them, with the same contract.
// The procedure added last is called first; each passes a message on with
// CallNextProc, and the oldest one's next is the window's own procedure; the chain goes
// with the window (after WM_NCDESTROY).
//
// comctl32 keeps a window's chain in a window property, and under Wine every read of a
// property is a round trip to the wineserver: one for each message the window gets,
// some thousands while the main window is made and first painted. This chain lives in
// the window's user data (GWLP_USERDATA, the word every window keeps for its
// application, which no system control uses), read without leaving the process.

#include <windows.h>

namespace kb::wingui {

// A procedure of the chain, with the id and the data it was added with.
using SubclassProc = LRESULT(CALLBACK*)(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                        UINT_PTR id, DWORD_PTR data);

// Puts `procedure` in front of the window's procedures; one already there with the same
// `id` only takes the new `data`. False when the window's user data is taken already
// by something other than a chain.
bool AddSubclass(HWND window, SubclassProc procedure, UINT_PTR id, DWORD_PTR data);
// Takes `procedure` out of the chain; once none is left the window has its own
// procedure back, unless another was put in front of the chain since.
void RemoveSubclass(HWND window, SubclassProc procedure, UINT_PTR id);
// Passes a message on to the next procedure of the chain: for a procedure of the chain
// that is handling a message of `window` now.
LRESULT CallNextProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace kb::wingui
