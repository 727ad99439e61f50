// What each key does on a window: shortcuts, access keys, the focused field's keys,
// Tab and Escape (Window::PressKey).
#include <algorithm>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/Window.h"

namespace kb::controls {
namespace {

char32_t Upper(char32_t c) { return c >= 'a' && c <= 'z' ? c - ('a' - 'A') : c; }

// The letter a caption marks with '&' ("&PROGRAM": P), upper case; 0 for none. "&&"
// stands for a '&' of its own.
char32_t AccessLetter(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return Upper(static_cast<unsigned char>(caption[i + 1]));
  }
  return 0;
}

bool SameModifiers(const KeyEvent& a, const KeyEvent& b) {
  return a.shift == b.shift && a.ctrl == b.ctrl && a.alt == b.alt;
}

}  // namespace

void Window::AddShortcut(KeyEvent key, std::function<void()> action) {
  shortcuts_.push_back({key, std::move(action)});
}

bool Window::PressKey(const KeyEvent& key, Control* focused, KeyHost& host) {
  for (const Shortcut& shortcut : shortcuts_) {
    if (shortcut.key.key == key.key && SameModifiers(shortcut.key, key) &&
        (key.key != Key::Character || Upper(shortcut.key.character) == Upper(key.character))) {
      shortcut.action();
      return true;
    }
  }
  if (key.AltOnly()) {
    // Alt keys that type nothing (Alt+Down opens a box's list) stay the control's.
    if (key.key != Key::Character || key.character == 0) return false;
    PressAccessKey(key.character, host);
    return true;
  }
  if (auto* edit = dynamic_cast<Edit*>(focused); edit != nullptr && edit->PressKey(key))
    return true;
  if (auto* spin = dynamic_cast<SpinEdit*>(focused); spin != nullptr && spin->PressKey(key, host))
    return true;
  if (key.key == Key::Tab && !key.ctrl && !key.alt) {
    MoveTab(focused, key.shift, host);
    return true;
  }
  if (key.key == Key::Escape && key.Plain()) return PressEscape();
  return false;
}

bool Window::PressAccessKey(char32_t letter, KeyHost& host) {
  letter = Upper(letter);
  for (Control* control : controls_) {
    if (!control->Enabled()) continue;
    if (auto* button = dynamic_cast<Button*>(control);
        button != nullptr && AccessLetter(button->Caption()) == letter) {
      host.MoveFocus(*button, -1);
      button->Click();
      return true;
    }
    if (auto* box = dynamic_cast<CheckBox*>(control);
        box != nullptr && AccessLetter(box->Caption()) == letter) {
      host.MoveFocus(*box, -1);
      box->Click();
      return true;
    }
    if (auto* group = dynamic_cast<RadioGroup*>(control)) {
      for (std::size_t i = 0; i < group->Items().size(); ++i) {
        if (AccessLetter(group->Items()[i]) != letter) continue;
        host.MoveFocus(*group, static_cast<int>(i));
        group->Click(static_cast<int>(i));
        return true;
      }
    }
  }
  return false;
}

Window::TabTarget Window::NextTabStop(const Control* from, bool backwards) const {
  std::vector<Control*> stops;
  for (Control* control : controls_)
    if (control->TabStop()) stops.push_back(control);
  const std::size_t count = stops.size();
  const auto found = std::find(stops.begin(), stops.end(), from);
  const std::size_t at = static_cast<std::size_t>(found - stops.begin());
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t next = 0;
    if (at == count)  // from no stop: the first (or, backwards, the last) one
      next = backwards ? count - step : step - 1;
    else
      next = backwards ? (at + count * 2 - step) % count : (at + step) % count;
    Control* control = stops[next];
    if (!control->Enabled()) continue;
    int item = -1;
    if (auto* group = dynamic_cast<RadioGroup*>(control)) {
      const int items = static_cast<int>(group->Items().size());
      if (items == 0) continue;
      item = std::clamp(group->ItemIndex(), 0, items - 1);
    }
    return {control, item};
  }
  return {};
}

void Window::MoveTab(const Control* from, bool backwards, KeyHost& host) {
  const TabTarget target = NextTabStop(from, backwards);
  if (target.control == nullptr) return;
  if (auto* spin = dynamic_cast<SpinEdit*>(target.control))
    spin->Select(0, static_cast<int>(spin->Text().size()));
  if (auto* edit = dynamic_cast<Edit*>(target.control))
    edit->SetCaret(static_cast<int>(edit->Text().size()));
  host.MoveFocus(*target.control, target.item);
}

bool Window::PressEscape() {
  // An open list takes the Escape that closes it: it must not end the window too.
  for (Control* control : controls_)
    if (auto* box = dynamic_cast<ComboBox*>(control); box != nullptr && box->Dropped())
      return false;
  for (Control* control : controls_) {
    if (auto* button = dynamic_cast<Button*>(control); button != nullptr && button->Cancel()) {
      button->Click();
      return true;
    }
  }
  return false;
}

}  // namespace kb::controls
