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

bool Edit::PressKey(const KeyEvent& key) {
  if (key.AltOnly()) return false;
  const int size = static_cast<int>(text_.size());
  switch (key.key) {
    case Key::Left: SetCaret(caret_ - 1); return true;
    case Key::Right: SetCaret(caret_ + 1); return true;
    case Key::Home: SetCaret(0); return true;
    case Key::End: SetCaret(size); return true;
    case Key::Delete: return true;  // no forward delete in a word field
    case Key::Backspace: TypeKey(kBackspace); return true;
    case Key::Enter: TypeKey('\r'); return true;
    case Key::Character: {
      const char c = key.Ascii();
      // Ctrl+letter types its control character (Ctrl+V: 22), as a plain edit sees it.
      const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
      TypeKey(key.CtrlOnly() && letter ? static_cast<char>(c & 0x1F) : c);
      return true;
    }
    default: return false;
  }
}

}  // namespace kb::controls
