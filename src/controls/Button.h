#pragma once
// A push button. Its caption marks the access key with '&'. Click() is the
// operator's press (by mouse, access key, or Escape for the cancel button).

#include <functional>
#include <string>

#include "controls/Control.h"

namespace kb::controls {

class Button final : public Control {
 public:
  using Control::Control;

  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption);

  // The window's cancel button is pressed by the Escape key.
  [[nodiscard]] bool Cancel() const { return cancel_; }
  void SetCancel(bool cancel) { cancel_ = cancel; }

  // The operator presses the button (ignored while disabled).
  void Click();

  std::function<void()> OnClick;

 private:
  std::string caption_;
  bool cancel_ = false;
};

}  // namespace kb::controls
