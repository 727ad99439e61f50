#include "controls/SpinEdit.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstdlib>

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
  std::string text = std::to_string(std::clamp(value, minValue_, maxValue_));
  if (text != text_) ChangeText(std::move(text), caret_, caret_);
}

void SpinEdit::SetLimits(int minValue, int maxValue) {
  minValue_ = minValue;
  maxValue_ = maxValue;
  Notify(Property::Limits);
}

int SpinEdit::SelStart() const { return std::min(anchor_, caret_); }

int SpinEdit::SelLength() const { return std::abs(caret_ - anchor_); }

void SpinEdit::SetCaret(int caret) { PlaceCaret(caret, caret); }

void SpinEdit::Select(int anchor, int caret) { PlaceCaret(anchor, caret); }

void SpinEdit::PlaceCaret(int anchor, int caret) {
  const int size = static_cast<int>(text_.size());
  anchor = std::clamp(anchor, 0, size);
  caret = std::clamp(caret, 0, size);
  if (anchor == anchor_ && caret == caret_) return;
  anchor_ = anchor;
  caret_ = caret;
  Notify(Property::Caret);
}

bool SpinEdit::Holds(std::string_view text) const {
  if (!std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return false;
  if (maxLength_ > 0 && static_cast<int>(text.size()) > maxLength_) return false;
  if (text.empty()) return true;  // stands for 0 while the operator types anew
  std::int64_t number = 0;
  const auto read = std::from_chars(text.data(), text.data() + text.size(), number);
  if (read.ec != std::errc{} || number > maxValue_) return false;
  if (number < minValue_) return CanGrowIntoLimits(number, static_cast<int>(text.size()));
  return !AcceptsValue || AcceptsValue(static_cast<int>(number));
}

bool SpinEdit::CanGrowIntoLimits(std::int64_t number, int digits) const {
  // Each further digit makes the numbers from number * 10 to number * 10 + 9.
  const int maxDigits = static_cast<int>(std::to_string(maxValue_).size());
  std::int64_t low = number;
  std::int64_t high = number;
  for (int more = digits; more < maxDigits && (maxLength_ <= 0 || more < maxLength_); ++more) {
    low *= 10;
    high = high * 10 + 9;
    if (high >= minValue_ && low <= maxValue_) return true;
  }
  return false;
}

void SpinEdit::Refuse() {
  if (Owner() != nullptr) Owner()->Beep();
}

void SpinEdit::ReplaceSelection(std::string_view digits) {
  Replace(SelStart(), SelLength(), digits);
}

void SpinEdit::Replace(int start, int length, std::string_view digits) {
  std::string text = text_;
  text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(length), digits);
  if (!Holds(text)) {
    Refuse();
    return;
  }
  const int caret = start + static_cast<int>(digits.size());
  ChangeText(std::move(text), caret, caret);
}

void SpinEdit::TypeKey(char key) {
  if (!Enabled()) return;
  if (OnKeyPress) OnKeyPress(key);
  if (key == 0) return;
  if (key == kBackspace) {
    if (SelLength() > 0)
      ReplaceSelection({});
    else if (caret_ > 0)
      Replace(caret_ - 1, 1, {});
    return;
  }
  if (key < '0' || key > '9') {
    Refuse();
    return;
  }
  ReplaceSelection(std::string_view(&key, 1));
}

void SpinEdit::DeleteKey() {
  if (!Enabled()) return;
  if (SelLength() > 0)
    ReplaceSelection({});
  else if (caret_ < static_cast<int>(text_.size()))
    Replace(caret_, 1, {});
}

void SpinEdit::Paste(std::string_view text) {
  if (!Enabled()) return;
  ReplaceSelection(text);
}

void SpinEdit::OperatorSetText(std::string_view text) {
  if (!Enabled()) return;
  Replace(0, static_cast<int>(text_.size()), text);
}

bool SpinEdit::CanStep(int delta) const {
  const std::int64_t value = std::int64_t{Value()} + delta;
  return Holds(std::to_string(value));
}

void SpinEdit::Step(int delta) {
  if (!Enabled()) return;
  if (!CanStep(delta)) {
    Refuse();
    return;
  }
  std::string text = std::to_string(std::int64_t{Value()} + delta);
  const int end = static_cast<int>(text.size());
  ChangeText(std::move(text), end, end);
}

void SpinEdit::Click() {
  if (!Enabled()) return;
  if (Owner() != nullptr) Owner()->SetFocus(this);
  if (OnClick) OnClick();
}

void SpinEdit::ChangeText(std::string text, int anchor, int caret) {
  if (text == text_) {
    PlaceCaret(anchor, caret);
    return;
  }
  text_ = std::move(text);
  const int size = static_cast<int>(text_.size());
  anchor_ = std::clamp(anchor, 0, size);
  caret_ = std::clamp(caret, 0, size);
  Notify(Property::Text);
  Notify(Property::Value);
  Notify(Property::Caret);
  if (OnChange) OnChange();
}

void SpinEdit::Copy(KeyHost& host) const {
  if (SelLength() > 0)
    host.CopyToClipboard(
        text_.substr(static_cast<std::size_t>(SelStart()), static_cast<std::size_t>(SelLength())));
}

void SpinEdit::Cut(KeyHost& host) {
  if (!Enabled() || SelLength() == 0) return;
  Copy(host);
  DeleteKey();
}

void SpinEdit::MoveCaret(int caret, bool extend) { PlaceCaret(extend ? anchor_ : caret, caret); }

bool SpinEdit::PressCommand(char letter, KeyHost& host) {
  switch (letter) {
    case 'A': Select(0, static_cast<int>(text_.size())); return true;
    case 'C': Copy(host); return true;
    case 'X': Cut(host); return true;
    case 'V': Paste(host.ClipboardText()); return true;
    default: return false;
  }
}

bool SpinEdit::PressKey(const KeyEvent& key, KeyHost& host) {
  if (key.AltOnly()) return false;
  const int end = static_cast<int>(text_.size());
  switch (key.key) {
    case Key::Up: Step(1); return true;
    case Key::Down: Step(-1); return true;
    case Key::PageUp: Step(10); return true;
    case Key::PageDown: Step(-10); return true;
    case Key::Left: MoveCaret(key.ctrl ? 0 : caret_ - 1, key.shift); return true;
    case Key::Right: MoveCaret(key.ctrl ? end : caret_ + 1, key.shift); return true;
    case Key::Home: MoveCaret(0, key.shift); return true;
    case Key::End: MoveCaret(end, key.shift); return true;
    case Key::Delete:
      if (key.shift && !key.ctrl)
        Cut(host);
      else
        DeleteKey();
      return true;
    case Key::Insert:
      if (key.ctrl) Copy(host);
      if (key.shift && !key.ctrl) Paste(host.ClipboardText());
      return true;
    case Key::Backspace: TypeKey(kBackspace); return true;
    case Key::Enter: TypeKey('\r'); return true;
    case Key::Character: {
      const char c = key.Ascii();
      if (key.CtrlOnly() && c >= 'A' && c <= 'Z') {
        // Ctrl with another letter types its control character, which is refused.
        if (!PressCommand(c, host)) TypeKey(static_cast<char>(c & 0x1F));
        return true;
      }
      TypeKey(c);
      return true;
    }
    default: return false;
  }
}

}  // namespace kb::controls
