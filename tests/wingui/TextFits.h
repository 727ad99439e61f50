#pragma once
// Whether the texts a system control shows fit the room it gives them, measured with
// the control's own font (GetTextExtentPoint32W), at the window's DPI.

#include <windows.h>

#include <string>

namespace kb::wingui::testing {

// The width of a text drawn with the control's font, its access key marker left out.
[[nodiscard]] int TextWidth(HWND control, std::wstring text);

// Every text of the control fits its room: a button's, check box's or radio item's
// caption beside its box, a group box's caption in its frame, each line of a static
// text, and each item of a drop-down list in the closed box. `what` names the control
// in a failure.
void ExpectFits(HWND control, UINT dpi, const std::string& what);

// ExpectFits for every control of the window.
void ExpectEveryTextFits(HWND window, UINT dpi, const std::string& what);

}  // namespace kb::wingui::testing
