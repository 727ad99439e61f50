#include "controls/Edit.h"

#include <algorithm>

#include "controls/Window.h"

namespace kb::controls {

void Edit::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
  Notify(Property::Text);
  if (OnChange) OnChange();
}

void Edit::SetMaxLength(int maxLength) {
  if (maxLength == maxLength_) return;
  maxLength_ = maxLength;
  Notify(Property::MaxLength);
}

void Edit::SetCaret(int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(text_.size()));
  if (caret == caret_) return;
  caret_ = caret;
  Notify(Property::Caret);
}

void Edit::TypeKey(char key) {
  if (!Enabled()) return;
  if (OnKeyPress) OnKeyPress(key);
  if (key == 0) return;
  if (key == kBell) {
    if (Owner() != nullptr) Owner()->Beep();
    return;
  }
  std::string text = text_;
  const auto at = static_cast<std::size_t>(caret_);
  if (key == kBackspace) {
    if (at == 0) return;
    text.erase(at - 1, 1);
    SetText(std::move(text));
    SetCaret(static_cast<int>(at) - 1);
    return;
  }
  if (static_cast<unsigned char>(key) < 0x20) return;
  if (maxLength_ > 0 && static_cast<int>(text.size()) >= maxLength_) return;
  text.insert(at, 1, key);
  SetText(std::move(text));
  SetCaret(static_cast<int>(at) + 1);
}

}  // namespace kb::controls
