#include "controls/CheckBox.h"

#include "controls/Window.h"

namespace kb::controls {

void CheckBox::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Property::Caption);
}

void CheckBox::SetChecked(bool checked) {
  if (checked == checked_) return;
  checked_ = checked;
  Notify(Property::Checked);
  if (OnClick) OnClick();
}

void CheckBox::Click() {
  if (!Enabled()) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  SetChecked(!checked_);
}

}  // namespace kb::controls
