#pragma once
// The window: caption, geometry, colour, the font's character set, the controls on
// it (in creation order, for views that mirror them), which control has the
// keyboard focus, and the beep that refused keys and failures sound.

#include <functional>
#include <string>
#include <vector>

#include "controls/Beeper.h"
#include "controls/Control.h"
#include "controls/KeyEvent.h"
#include "controls/KeyHost.h"

namespace kb::controls {

class Window : public Control {
 public:
  Window(std::string name, Rect bounds, Beeper& beeper);

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // The character set of the window font (238: East European).
  [[nodiscard]] int FontCharset() const { return fontCharset_; }
  void SetFontCharset(int charset);

  [[nodiscard]] bool ShowHint() const { return showHint_; }
  void SetShowHint(bool showHint) { showHint_ = showHint; }

  // Controls that offer the same choice for two things side by side draw their texts in
  // one face, the first in which all of them fit (TextFit).
  void DrawAlike(std::vector<const Control*> controls) { alike_.push_back(std::move(controls)); }
  [[nodiscard]] const std::vector<std::vector<const Control*>>& AlikeGroups() const {
    return alike_;
  }

  // Every control placed on the window, in creation order.
  [[nodiscard]] const std::vector<Control*>& Controls() const { return controls_; }
  [[nodiscard]] Control* FindControl(std::string_view name) const;

  // Forgets the observers of the window and of every control on it: the view that
  // mirrored them is gone (its display was lost), and the model goes on alone.
  void ForgetViews();

  // Whether the window is on the screen. The main window always is; a second window
  // (the Station window) is shown and hidden by the model, and its view follows.
  [[nodiscard]] bool Shown() const { return shown_; }
  void SetShown(bool shown);

  // The control that has the keyboard. The operator's acts only tell the model where
  // the keyboard went (SetFocus); where the model itself moves it (RequestFocus), views
  // are told by Property::FocusRequest and move their keyboard focus to that control.
  [[nodiscard]] Control* Focus() const { return focus_; }
  void SetFocus(Control* control);
  void RequestFocus(Control* control);
  // Whether the model moved the keyboard to Focus() itself, for a view made afterwards.
  [[nodiscard]] bool FocusRequested() const { return focusRequested_; }

  // The operator presses a key while the keyboard is at `focused` (null: at the window
  // itself). In this order: a registered shortcut runs; an Alt key that types (without
  // Ctrl) is an access key and never types; the focused word field or number box takes
  // its keys (Edit::PressKey, SpinEdit::PressKey); Tab and Shift+Tab move to the next
  // or previous tab stop; Escape closes nothing here while a box's list is open, else
  // presses the cancel button. True when the key was used; a view gives any other key
  // to its native control.
  bool PressKey(const KeyEvent& key, Control* focused, KeyHost& host);

  // Runs `action` when `key` (with exactly its modifiers) is pressed anywhere on the
  // window.
  void AddShortcut(KeyEvent key, std::function<void()> action);

  // Alt+`letter`: the first enabled button, check box or radio item whose caption
  // marks the letter with '&' gets the keyboard and is pressed: the button clicked, the
  // check box toggled, the item chosen. A disabled control's key does nothing. False
  // when no control took it.
  bool PressAccessKey(char32_t letter, KeyHost& host);

  // The tab stop after (or before) `from` that is enabled: a radio group is one stop, at
  // its chosen item (its first when none is chosen). Null when there is none.
  struct TabTarget {
    Control* control = nullptr;
    int item = -1;
  };
  [[nodiscard]] TabTarget NextTabStop(const Control* from, bool backwards) const;

  void Beep() { beeper_.Beep(); }
  [[nodiscard]] Beeper& GetBeeper() { return beeper_; }

 protected:
  // Registers a control as sitting on this window.
  template <typename T>
  T& Place(T& control) {
    control.SetOwner(this);
    controls_.push_back(&control);
    return control;
  }

 private:
  std::string caption_;
  int fontCharset_ = 1;
  bool showHint_ = true;
  bool shown_ = true;
  // Moves the keyboard on with Tab: the field entered shows its whole number selected
  // (a number box) or its caret at the end (a word field).
  void MoveTab(const Control* from, bool backwards, KeyHost& host);
  bool PressEscape();

  struct Shortcut {
    KeyEvent key;
    std::function<void()> action;
  };

  std::vector<Control*> controls_;
  std::vector<Shortcut> shortcuts_;
  std::vector<std::vector<const Control*>> alike_;
  Control* focus_ = nullptr;
  bool focusRequested_ = false;
  Beeper& beeper_;
};

}  // namespace kb::controls
