#include "wingui/Dpi.h"

namespace kb::wingui {

UINT DpiOf(HWND window) {
  const UINT dpi = GetDpiForWindow(window);
  return dpi == 0 ? kDesignDpi : dpi;
}

void SizeClientArea(HWND window, int width, int height, UINT dpi) {
  const int wantedWidth = ScaleToDpi(width, dpi);
  const int wantedHeight = ScaleToDpi(height, dpi);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  RECT frame{0, 0, wantedWidth, wantedHeight};
  AdjustWindowRectExForDpi(&frame, style, FALSE, exStyle, dpi);
  int frameWidth = frame.right - frame.left;
  int frameHeight = frame.bottom - frame.top;
  constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
  SetWindowPos(window, nullptr, 0, 0, frameWidth, frameHeight, kSizeOnly);
  RECT client{};
  GetClientRect(window, &client);
  if (client.right == wantedWidth && client.bottom == wantedHeight) return;
  frameWidth += wantedWidth - client.right;
  frameHeight += wantedHeight - client.bottom;
  SetWindowPos(window, nullptr, 0, 0, frameWidth, frameHeight, kSizeOnly);
}

UINT FollowDpiChange(HWND window, WPARAM wParam, LPARAM lParam, int width, int height) {
  const UINT dpi = HIWORD(wParam);
  // The message passes the suggested window rectangle's address in lParam.
  const auto* suggested = reinterpret_cast<const RECT*>(lParam);
  SetWindowPos(window, nullptr, suggested->left, suggested->top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SizeClientArea(window, width, height, dpi);
  return dpi;
}

}  // namespace kb::wingui
