#pragma once
// How every window of keyburn.exe follows the monitor's DPI: a window is designed in
// pixels at 96 DPI, and its client area, its controls and its fonts are scaled with the
// DPI of the monitor it is on (the program declares per-monitor DPI awareness), when it
// is made and again when the system says the DPI changed (the window moved to a monitor
// with another scale, or the operator changed the scale).

#include <windows.h>

namespace kb::wingui {

inline constexpr UINT kDesignDpi = 96;

// The window's DPI; the design's when the system gives none.
[[nodiscard]] UINT DpiOf(HWND window);

// Design pixels at `dpi`.
[[nodiscard]] inline int ScaleToDpi(int designPixels, UINT dpi) {
  return MulDiv(designPixels, static_cast<int>(dpi), static_cast<int>(kDesignDpi));
}

// Sizes the window so that its client area is `width` x `height` design pixels at
// `dpi`. The frame comes from the system's metrics for that DPI; where the frame the
// window really has differs (a window manager's own), the size is corrected once by the
// difference, so that the client area is exact.
void SizeClientArea(HWND window, int width, int height, UINT dpi);

// WM_DPICHANGED: the new DPI (wParam), and the window moved to the place the system
// suggests (lParam), sized for its client area of `width` x `height` design pixels.
UINT FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam, int width, int height);

}  // namespace kb::wingui
