#include "controls/Button.h"

#include "controls/Window.h"

namespace kb::controls {

void Button::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Property::Caption);
}

void Button::Click() {
  if (!Enabled()) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  if (OnClick) OnClick();
}

}  // namespace kb::controls
