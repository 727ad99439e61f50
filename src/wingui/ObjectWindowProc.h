#pragma once
// The window procedure of a class whose object owns one top-level window. The object is
// CreateWindowExW's last argument: at WM_NCCREATE it is kept in the window's extra
// word (the class's cbWndExtra is kObjectWindowExtra) and given its window handle, and
// from then on every message goes to the object's Handle. Messages before WM_NCCREATE,
// and after the object has cleared the word on its way out, get the system's default
// handling. The window's user data stays free for the subclass chain (Subclass.h).
//
// The owner declares it a friend and has a `HWND window_` and
// `LRESULT Handle(UINT, WPARAM, LPARAM)`.

#include <windows.h>

namespace kb::wingui {

// The extra bytes of the class: the object's address.
constexpr int kObjectWindowExtra = sizeof(LONG_PTR);
constexpr int kObjectOffset = 0;

template <class Owner>
LRESULT CALLBACK ObjectWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    // WM_NCCREATE passes the CREATESTRUCTW's address in lParam.
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, kObjectOffset, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<Owner*>(create->lpCreateParams)->window_ = window;
  }
  auto* owner = reinterpret_cast<Owner*>(GetWindowLongPtrW(window, kObjectOffset));
  if (owner == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return owner->Handle(message, wParam, lParam);
}

}  // namespace kb::wingui
