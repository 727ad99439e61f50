#pragma once
// A single-line edit. Setting Text (by code or by the operator) fires OnChange when
// the text really changes. A typed character goes to OnKeyPress first: a handler
// that sets the key to 0 consumes it; the bell character (7) is refused, sounds the
// window's beep and is not inserted; any other key is inserted at the caret as an
// ordinary edit would (within MaxLength).

#include <functional>
#include <string>

#include "controls/Control.h"
#include "controls/KeyEvent.h"

namespace kb::controls {

inline constexpr char kBell = 7;
inline constexpr char kBackspace = 8;

class Edit final : public Control {
 public:
  using Control::Control;

  [[nodiscard]] const std::string& Text() const { return text_; }
  void SetText(std::string text);

  [[nodiscard]] int MaxLength() const { return maxLength_; }  // 0: no limit
  void SetMaxLength(int maxLength);

  // Number of characters before the caret, 0..Text().size().
  [[nodiscard]] int Caret() const { return caret_; }
  void SetCaret(int caret);

  // The operator types one character with the caret where Caret() says.
  void TypeKey(char key);
  // The operator presses a key in the field, as a word field takes it: a key that
  // types goes to TypeKey (Ctrl+letter as its control character), Backspace and Enter
  // too; Left, Right, Home and End move the caret (never a selection); Delete does
  // nothing. False for a key the field leaves to its window (Tab, Escape, F-keys).
  bool PressKey(const KeyEvent& key);

  std::function<void()> OnChange;
  std::function<void(char& key)> OnKeyPress;

 private:
  std::string text_;
  int maxLength_ = 0;
  int caret_ = 0;
};

}  // namespace kb::controls
