#pragma once
// A check box. A change of Checked fires OnClick whoever makes it, exactly as the
// operator's click does, and only when the value really changes.

#include <functional>
#include <string>

#include "controls/Control.h"

namespace kb::controls {

class CheckBox final : public Control {
 public:
  using Control::Control;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  [[nodiscard]] bool Checked() const { return checked_; }
  void SetChecked(bool checked);

  // The operator clicks the box (ignored while disabled).
  void Click();

  std::function<void()> OnClick;

 private:
  std::string caption_;
  bool checked_ = false;
};

}  // namespace kb::controls
