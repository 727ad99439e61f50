// The key translation of a mirrored window: each native key message (WM_KEYDOWN,
// WM_SYSKEYDOWN, WM_CHAR) of the window or one of its controls becomes the model's key
// event, which the model handles (Tab order, access keys, Escape, shortcuts, the word
// fields' and the number box's keys); only a key the model leaves goes on to the system
// control, and then to the kind's own handling of its messages.

#include <windows.h>

#include "wingui/HintTips.h"
#include "wingui/MirrorParts.h"
#include "wingui/Subclass.h"

namespace kb::wingui {

using controls::Key;

namespace {

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The keys the model knows by name.
struct NamedKey {
  WPARAM virtualKey;
  Key key;
};
constexpr NamedKey kNamedKeys[] = {
    {VK_TAB, Key::Tab},       {VK_ESCAPE, Key::Escape}, {VK_DELETE, Key::Delete},
    {VK_INSERT, Key::Insert}, {VK_LEFT, Key::Left},     {VK_RIGHT, Key::Right},
    {VK_UP, Key::Up},         {VK_DOWN, Key::Down},     {VK_HOME, Key::Home},
    {VK_END, Key::End},       {VK_PRIOR, Key::PageUp},  {VK_NEXT, Key::PageDown},
};

}  // namespace

// Backspace and Enter come with the WM_CHAR that follows them, as every typed character
// does.
controls::KeyEvent KeyDown(UINT message, WPARAM virtualKey, LPARAM data) {
  controls::KeyEvent key{.shift = Held(VK_SHIFT), .ctrl = Held(VK_CONTROL)};
  // Alt held: bit 29 of a system key's data (F10 is a system key without Alt).
  key.alt = message == WM_SYSKEYDOWN ? (data & (LPARAM{1} << 29)) != 0 : Held(VK_MENU);
  for (const NamedKey& named : kNamedKeys) {
    if (named.virtualKey == virtualKey) {
      key.key = named.key;
      return key;
    }
  }
  if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
    key.key = static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(virtualKey - VK_F1));
  } else if (((virtualKey >= 'A' && virtualKey <= 'Z') ||
              (virtualKey >= '0' && virtualKey <= '9')) &&
             key.ctrl != key.alt) {
    // A letter or digit with Ctrl or with Alt: the key's own letter.
    key.key = Key::Character;
    key.character = static_cast<char32_t>(virtualKey);
  }
  return key;
}

namespace {

// The model's key for a WM_CHAR in a word field or the number box; Key::None for the
// control characters that come after keys the model had already (Tab, Escape,
// Ctrl+letter).
controls::KeyEvent TypedKey(WPARAM character) {
  controls::KeyEvent key{.shift = Held(VK_SHIFT), .ctrl = Held(VK_CONTROL), .alt = Held(VK_MENU)};
  if (character == VK_BACK)
    key.key = Key::Backspace;
  else if (character == VK_RETURN)
    key.key = Key::Enter;
  else if (character >= 0x20)
    key = {.key = Key::Character,
           .character = static_cast<char32_t>(character),
           .shift = key.shift,
           .ctrl = key.ctrl,
           .alt = key.alt};
  return key;
}

}  // namespace

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*id*/, DWORD_PTR data) {
  auto& mirror = *reinterpret_cast<WindowMirror::Mirror*>(data);
  const bool own = control == mirror.handle;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (mirror.owner->PressKey(&mirror, KeyDown(message, wParam, lParam))) return 0;
      break;
    case WM_SYSCHAR:
      // Alt keys were the model's at WM_SYSKEYDOWN; the character types nothing.
      return 0;
    case WM_CHAR:
      if (own && mirror.TakesCharacters()) {
        // Every character of the model's fields is the model's.
        mirror.owner->PressKey(&mirror, TypedKey(wParam));
        return 0;
      }
      if (wParam == VK_TAB || wParam == VK_ESCAPE) return 0;
      break;
    case WM_GETDLGCODE: return CallNextProc(control, message, wParam, lParam) | DLGC_WANTALLKEYS;
    default: break;
  }
  if (own) return mirror.Message(control, message, wParam, lParam);
  return CallNextProc(control, message, wParam, lParam);
}

void WindowMirror::Hook(Mirror& m) {
  for (HWND handle : m.Windows())
    AddSubclass(handle, ControlProc, 1, reinterpret_cast<DWORD_PTR>(&m));
}

void WindowMirror::AddTips() {
  // The frames after every other control, as the tooltip wants them (a control inside
  // a frame shows its own hint): added in that order, none is registered twice.
  for (const bool frames : {false, true})
    for (const auto& m : mirrors_)
      for (HWND handle : m->Windows()) {
        const bool frame = handle == m->handle && m->Frames();
        if (frame == frames) tips_->Add(handle, frame);
      }
}

void WindowMirror::TellCaret(Mirror& m) { m.TellCaret(); }

bool WindowMirror::PressKey(Mirror* from, const controls::KeyEvent& key) {
  if (key.key == controls::Key::None) return false;
  // The operator may have moved the caret with the mouse since the last key.
  if (from != nullptr) TellCaret(*from);
  return model_.PressKey(key, from != nullptr ? from->control : nullptr, *this);
}

}  // namespace kb::wingui
