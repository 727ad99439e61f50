#pragma once
// A spin edit: a whole number within [MinValue, MaxValue], shown as text. A change
// of the value fires OnChange whoever makes it. The operator edits its text as in any
// number box (each typed key through OnKeyPress first), clicks into it (OnClick) or
// steps it with the arrows.
//
// The operator's edits work on the selection, the text between the anchor and the
// caret, or at the caret when nothing is selected. An edit that would leave a text
// that is not a number the box may hold (a character other than a digit, more than
// MaxLength digits, a value beyond the limits or one that AcceptsValue refuses) is
// refused: the window beeps and the text, the caret and the selection stay as they
// were. An empty text stands for 0, as the operator clears the box to type anew; a
// number below the lower limit is held while more digits can still make it one within
// the limits ("1" on the way to "140" in a box of 128 to 149), and stands for the
// lower limit meanwhile.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "controls/Control.h"
#include "controls/KeyEvent.h"
#include "controls/KeyHost.h"

namespace kb::controls {

class SpinEdit final : public Control {
 public:
  using Control::Control;

  // The value the text stands for: a text that is no number counts as 0, and the
  // number is clamped to the limits.
  [[nodiscard]] int Value() const;
  // Sets the value (clamped to the limits) by code. A new text keeps the caret where
  // it was (within the text) and ends a selection.
  void SetValue(int value);

  [[nodiscard]] const std::string& Text() const { return text_; }

  [[nodiscard]] int MinValue() const { return minValue_; }
  [[nodiscard]] int MaxValue() const { return maxValue_; }
  void SetLimits(int minValue, int maxValue);

  [[nodiscard]] int MaxLength() const { return maxLength_; }
  void SetMaxLength(int maxLength) { maxLength_ = maxLength; }

  // The caret and the selection, as numbers of characters before them, within
  // 0..Text().size(). Text between Anchor() and Caret() is selected. Changes to either
  // notify Property::Caret.
  [[nodiscard]] int Caret() const { return caret_; }
  [[nodiscard]] int Anchor() const { return anchor_; }
  [[nodiscard]] int SelStart() const;
  [[nodiscard]] int SelLength() const;
  // Puts the caret at `caret` with nothing selected.
  void SetCaret(int caret);
  // Selects from `anchor` to `caret`, the caret at its end.
  void Select(int anchor, int caret);

  // The operator types one character: a digit takes the place of the selection or
  // goes in at the caret; backspace removes the selection or the digit before the
  // caret; any other character is refused.
  void TypeKey(char key);
  // The operator presses Delete: removes the selection or the digit after the caret.
  void DeleteKey();
  // The operator pastes `text` over the selection (refused unless it is all digits).
  void Paste(std::string_view text);
  // The operator replaces the whole text (as a paste over everything would).
  void OperatorSetText(std::string_view text);
  // The operator steps the value by `delta` with the arrows; the caret goes to the end.
  void Step(int delta);
  // Whether a step by `delta` would be taken (for the view's arrow buttons).
  [[nodiscard]] bool CanStep(int delta) const;
  // The operator clicks into the field.
  void Click();
  // The operator copies the selection to the clipboard, or cuts it (copied, then
  // removed as Delete would); nothing selected, nothing happens.
  void Copy(KeyHost& host) const;
  void Cut(KeyHost& host);

  // The operator presses a key in the box, the same keys on every system: Up and Down
  // step by 1, PageUp and PageDown by 10; Left, Right, Home and End move the caret
  // (Ctrl+Left and Ctrl+Right by the number, which is one word), with Shift the
  // selection; Ctrl+A selects all; Ctrl+C and Ctrl+Insert copy; Ctrl+X and Shift+Delete
  // cut; Ctrl+V and Shift+Insert paste; Delete, Backspace, Enter and typed characters go
  // to DeleteKey and TypeKey. False for a key the box leaves to its window (Tab, Escape,
  // F-keys, Alt keys).
  bool PressKey(const KeyEvent& key, KeyHost& host);

  std::function<void()> OnChange;
  std::function<void(char& key)> OnKeyPress;
  std::function<void()> OnClick;
  // Narrows what the operator may enter within the limits: a value for which it
  // returns false is refused like one beyond the limits. Values set by code are not
  // asked.
  std::function<bool(int value)> AcceptsValue;

 private:
  // Whether the operator may leave `text` in the box.
  [[nodiscard]] bool Holds(std::string_view text) const;
  // Whether `number`, typed in `digits` digits, becomes a value within the limits with
  // the digits the box still has room for.
  [[nodiscard]] bool CanGrowIntoLimits(std::int64_t number, int digits) const;
  // Replaces `length` characters from `start` with `digits` and puts the caret after
  // them, or refuses the edit.
  void Replace(int start, int length, std::string_view digits);
  void ReplaceSelection(std::string_view digits);
  void Refuse();
  // Moves the caret to `caret`, the anchor staying with `extend` (Shift held).
  void MoveCaret(int caret, bool extend);
  bool PressCommand(char letter, KeyHost& host);
  // Puts caret and anchor, notifying when either changed.
  void PlaceCaret(int anchor, int caret);
  // Sets the text with its anchor and caret; for a new text OnChange fires last, once
  // text and caret are both in place.
  void ChangeText(std::string text, int anchor, int caret);

  std::string text_ = "0";
  int minValue_ = 0;
  int maxValue_ = 100;
  int maxLength_ = 0;
  int caret_ = 0;
  int anchor_ = 0;
};

}  // namespace kb::controls
