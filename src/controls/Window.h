#pragma once
// The window: caption, geometry, colour, the font's character set, the controls on
// it (in creation order, for views that mirror them), which control has the
// keyboard focus, and the beep that refused keys and failures sound.

#include <string>
#include <vector>

#include "controls/Beeper.h"
#include "controls/Control.h"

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

  [[nodiscard]] Control* Focus() const { return focus_; }
  void SetFocus(Control* control);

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
  std::vector<Control*> controls_;
  std::vector<std::vector<const Control*>> alike_;
  Control* focus_ = nullptr;
  Beeper& beeper_;
};

}  // namespace kb::controls
