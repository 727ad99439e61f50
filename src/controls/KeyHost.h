#pragma once
// What a view does for the model's keys: the clipboard, which only the view can reach,
// and moving the keyboard to a control. Window::PressKey calls it synchronously, in the
// order the key's rule says (the keyboard moves to a check box before it is toggled).

#include <string>

namespace kb::controls {

class Control;

class KeyHost {
 public:
  virtual ~KeyHost() = default;
  // The text on the clipboard now (empty when it holds none).
  [[nodiscard]] virtual std::string ClipboardText() = 0;
  // Puts `text` on the clipboard.
  virtual void CopyToClipboard(const std::string& text) = 0;
  // Moves the keyboard to `control`; for a radio group, to its item `item`.
  virtual void MoveFocus(Control& control, int item) = 0;
};

}  // namespace kb::controls
