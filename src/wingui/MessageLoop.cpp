#include "wingui/MessageLoop.h"

#include "wingui/MainWindowView.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {
namespace {

void Dispatch(MainWindowView& view, MSG& message) {
  // The simulator window is a dialog in all but name. A mirrored window (the main and
  // the Station window) is not: its keys are its model's, and the dialog manager would
  // press an access key's check box a second time, undoing the model's toggle.
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  if (root != nullptr && root != view.Handle() && !WindowMirror::Mirrors(root) &&
      IsDialogMessageW(root, &message))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

}  // namespace

int RunMessageLoop(MainWindowView& view) {
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) Dispatch(view, message);
  return static_cast<int>(message.wParam);
}

void PumpMessages(MainWindowView& view) {
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // Kept for whoever runs the loop next.
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    Dispatch(view, message);
  }
}

}  // namespace kb::wingui
