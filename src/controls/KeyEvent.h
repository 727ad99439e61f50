#pragma once
// A key the operator presses, as every view hands it to the model: which key, the
// character it types (if any) and the modifiers held. The views only translate their
// native key events into this; what each key does is the model's (Window::PressKey).
//
// A letter or digit key pressed with Ctrl or with Alt (but not both: Ctrl+Alt is AltGr
// on many keyboards, which types characters such as '@') carries the key's own upper
// case letter or digit as its character, whatever the keyboard would type with it;
// any other key that types carries the character it types.

namespace kb::controls {

enum class Key {
  None,       // a key with no meaning of its own here (modifiers, unknown keys)
  Character,  // a key that types `character`
  Backspace,
  Delete,
  Insert,
  Enter,
  Escape,
  Tab,
  Left,
  Right,
  Up,
  Down,
  Home,
  End,
  PageUp,
  PageDown,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12
};

struct KeyEvent {
  Key key = Key::None;
  char32_t character = 0;  // Key::Character: what the key types
  bool shift = false;
  bool ctrl = false;
  bool alt = false;

  // Alt without Ctrl: an access key or a window's key, never typed.
  [[nodiscard]] bool AltOnly() const { return alt && !ctrl; }
  // Ctrl without Alt: a command such as Ctrl+V, never typed as such.
  [[nodiscard]] bool CtrlOnly() const { return ctrl && !alt; }
  [[nodiscard]] bool Plain() const { return !shift && !ctrl && !alt; }
  // The character as the edits take it: ASCII, anything else as '?' (never a digit).
  [[nodiscard]] char Ascii() const {
    return character <= 0x7F ? static_cast<char>(character) : '?';
  }
  friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

}  // namespace kb::controls
