#include "controls/SpinEdit.h"

#include <algorithm>
#include <charconv>

#include "controls/Edit.h"
#include "controls/Window.h"

namespace kb::controls {

int SpinEdit::Value() const {
  long long number = 0;
  const auto* first = text_.data();
  const auto* last = text_.data() + text_.size();
  const auto [end, error] = std::from_chars(first, last, number);
  if (error == std::errc::result_out_of_range)
    number = text_.starts_with('-') ? minValue_ : maxValue_;
  else if (error != std::errc{} || end != last)
    number = 0;
  return static_cast<int>(std::clamp<long long>(number, minValue_, maxValue_));
}

void SpinEdit::SetValue(int value) {
  ChangeText(std::to_string(std::clamp(value, minValue_, maxValue_)));
}

void SpinEdit::SetLimits(int minValue, int maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  Notify(Property::Limits);
}

void SpinEdit::SetCaret(int caret) {
  caret = std::clamp(caret, 0, static_cast<int>(text_.size()));
  if (caret == caret_) return;
  caret_ = caret;
  Notify(Property::Caret);
}

void SpinEdit::TypeKey(char key) {
  if (!Enabled()) return;
  if (OnKeyPress) OnKeyPress(key);
  if (key == 0) return;
  const auto at = static_cast<std::size_t>(caret_);
  std::string text = text_;
  if (key == kBackspace) {
    if (at == 0) return;
    text.erase(at - 1, 1);
    ChangeText(std::move(text));
    SetCaret(static_cast<int>(at) - 1);
    return;
  }
  if (key < '0' || key > '9') {
    if (Owner() != nullptr) Owner()->Beep();
    return;
  }
  if (maxLength_ > 0 && static_cast<int>(text.size()) >= maxLength_) return;
  text.insert(at, 1, key);
  ChangeText(std::move(text));
  SetCaret(static_cast<int>(at) + 1);
}

void SpinEdit::OperatorSetText(std::string text) {
  if (!Enabled()) return;
  if (maxLength_ > 0 && static_cast<int>(text.size()) > maxLength_)
    text.resize(static_cast<std::size_t>(maxLength_));
  ChangeText(std::move(text));
  SetCaret(static_cast<int>(text_.size()));
}

void SpinEdit::Click() {
  if (!Enabled()) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  if (OnClick) OnClick();
}

void SpinEdit::ChangeText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  caret_ = std::min(caret_, static_cast<int>(text_.size()));
  Notify(Property::Text);
  Notify(Property::Value);
  if (OnChange) OnChange();
}

}  // namespace kb::controls
