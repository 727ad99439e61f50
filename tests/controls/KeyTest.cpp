// What each key does on a window model, the same for every view: word fields, the
// number box, access keys, Tab, Escape and the window's shortcuts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/Window.h"

namespace kb::controls {
namespace {

KeyEvent Press(Key key, bool shift = false, bool ctrl = false, bool alt = false) {
  return {.key = key, .shift = shift, .ctrl = ctrl, .alt = alt};
}
KeyEvent Typed(char32_t c, bool shift = false, bool ctrl = false, bool alt = false) {
  return {.key = Key::Character, .character = c, .shift = shift, .ctrl = ctrl, .alt = alt};
}

// The view's side: a clipboard and where the keyboard was moved.
struct Host final : KeyHost {
  std::string clipboard;
  std::vector<std::string> moves;
  std::string ClipboardText() override { return clipboard; }
  void CopyToClipboard(const std::string& text) override { clipboard = text; }
  void MoveFocus(Control& control, int item) override {
    moves.push_back(control.Name() + (item >= 0 ? "_" + std::to_string(item) : ""));
  }
};

struct Form : Window {
  CountingBeeper beeper;
  Edit word{"word", {}};
  ComboBox list{"list", {}, ComboStyle::DropDownList};
  SpinEdit spin{"spin", {}};
  CheckBox option{"option", {}};
  RadioGroup mode{"mode", {}};
  Button go{"go", {}};
  Button quit{"quit", {}};
  Host host;
  std::vector<std::string> events;

  Form() : Window("form", {}, beeper) {
    for (Control* c : std::vector<Control*>{&word, &list, &spin, &option, &mode, &go, &quit})
      c->SetTabStop(true);
    Place(word);
    Place(list);
    Place(spin);
    Place(option);
    Place(mode);
    Place(go);
    Place(quit);
    word.SetMaxLength(4);
    spin.SetLimits(0, 65534);
    spin.SetMaxLength(5);
    option.SetCaption("&Advance");
    mode.SetItems({"&File", "&Manual", "Mo&dify"});
    mode.SetItemIndex(1);
    go.SetCaption("&GO");
    quit.SetCaption("E&XIT");
    quit.SetCancel(true);
    word.OnKeyPress = [this](char& key) { events.push_back("key:" + std::to_string(key)); };
    option.OnClick = [this] { events.push_back(option.Checked() ? "option:on" : "option:off"); };
    mode.OnClick = [this] { events.push_back("mode:" + std::to_string(mode.ItemIndex())); };
    go.OnClick = [this] { events.push_back("go"); };
    quit.OnClick = [this] { events.push_back("quit"); };
  }
  bool Key(const KeyEvent& key, Control* at) { return PressKey(key, at, host); }
};

using Events = std::vector<std::string>;

// A word field takes hex typing, Backspace and Enter through its key handler, moves
// its caret, and leaves Tab, Escape and keys that type nothing to the window.
TEST(Keys, WordField) {
  struct Case {
    const char* what;
    KeyEvent key;
    bool used;
    Events keysSeen;  // what OnKeyPress saw
    const char* text;
    int caret;
  };
  const Case cases[] = {
      {"a digit", Typed('7'), true, {"key:55"}, "1274", 3},
      {"a letter outside ASCII, as '?'", Typed(U'\u00e9'), true, {"key:63"}, "12?4", 3},
      {"Backspace", Press(Key::Backspace), true, {"key:8"}, "14", 1},
      {"Enter", Press(Key::Enter), true, {"key:13"}, "124", 2},
      {"Ctrl+V: its control character, never a paste",
       Typed('V', false, true),
       true,
       {"key:22"},
       "124",
       2},
      {"AltGr (Ctrl+Alt) still types", Typed('@', false, true, true), true, {"key:64"}, "12@4", 3},
      {"Left", Press(Key::Left), true, {}, "124", 1},
      {"Shift+Right moves, selects nothing", Press(Key::Right, true), true, {}, "124", 3},
      {"Home", Press(Key::Home), true, {}, "124", 0},
      {"End", Press(Key::End), true, {}, "124", 3},
      {"Delete does nothing", Press(Key::Delete), true, {}, "124", 2},
      {"Up is the window's", Press(Key::Up), false, {}, "124", 2},
      {"Tab is the window's", Press(Key::Tab), true, {}, "124", 2},
      {"an F-key", Press(Key::F3), false, {}, "124", 2},
  };
  for (const Case& c : cases) {
    Form f;
    f.word.SetText("124");
    f.word.SetCaret(2);
    f.events.clear();
    EXPECT_EQ(f.word.PressKey(c.key) || f.Key(c.key, &f.word), c.used) << c.what;
    EXPECT_EQ(f.events, c.keysSeen) << c.what;
    EXPECT_EQ(f.word.Text(), c.text) << c.what;
    EXPECT_EQ(f.word.Caret(), c.caret) << c.what;
  }
  // Tab and Escape are never the field's own.
  Form f;
  EXPECT_FALSE(f.word.PressKey(Press(Key::Tab)));
  EXPECT_FALSE(f.word.PressKey(Press(Key::Escape)));
  EXPECT_FALSE(f.word.PressKey(Typed('A', false, false, true)));
}

// The number box: the same keys on every system, including PageUp/PageDown and Cut.
TEST(Keys, DecimalBox) {
  struct Case {
    const char* what;
    KeyEvent key;
    const char* clipboard;  // before
    const char* text;
    int anchor;
    int caret;
    const char* clipboardAfter;
    bool refused;
  };
  // Each case starts from "1234" with "23" selected, the caret after it.
  const Case cases[] = {
      {"Up", Press(Key::Up), "", "1235", 4, 4, "", false},
      {"Down", Press(Key::Down), "", "1233", 4, 4, "", false},
      {"PageUp", Press(Key::PageUp), "", "1244", 4, 4, "", false},
      {"PageDown", Press(Key::PageDown), "", "1224", 4, 4, "", false},
      {"Left", Press(Key::Left), "", "1234", 2, 2, "", false},
      {"Shift+Left", Press(Key::Left, true), "", "1234", 1, 2, "", false},
      {"Ctrl+Left", Press(Key::Left, false, true), "", "1234", 0, 0, "", false},
      {"Shift+Right", Press(Key::Right, true), "", "1234", 1, 4, "", false},
      {"Home", Press(Key::Home), "", "1234", 0, 0, "", false},
      {"Shift+Home", Press(Key::Home, true), "", "1234", 1, 0, "", false},
      {"Shift+End", Press(Key::End, true), "", "1234", 1, 4, "", false},
      {"Ctrl+A", Typed('A', false, true), "", "1234", 0, 4, "", false},
      {"Ctrl+C", Typed('C', false, true), "", "1234", 1, 3, "23", false},
      {"Ctrl+Insert copies", Press(Key::Insert, false, true), "", "1234", 1, 3, "23", false},
      {"Ctrl+X", Typed('X', false, true), "", "14", 1, 1, "23", false},
      {"Shift+Delete cuts", Press(Key::Delete, true), "", "14", 1, 1, "23", false},
      {"Ctrl+V", Typed('V', false, true), "9", "194", 2, 2, "9", false},
      {"Shift+Insert pastes", Press(Key::Insert, true), "9", "194", 2, 2, "9", false},
      {"a paste that is no number", Typed('V', false, true), "x", "1234", 1, 3, "x", true},
      {"Delete", Press(Key::Delete), "", "14", 1, 1, "", false},
      {"Backspace", Press(Key::Backspace), "", "14", 1, 1, "", false},
      {"a digit over the selection", Typed('7'), "", "174", 2, 2, "", false},
      {"a letter", Typed('q'), "", "1234", 1, 3, "", true},
      {"Enter", Press(Key::Enter), "", "1234", 1, 3, "", true},
      {"Ctrl with another letter", Typed('B', false, true), "", "1234", 1, 3, "", true},
  };
  for (const Case& c : cases) {
    Form f;
    f.spin.OperatorSetText("1234");
    f.spin.Select(1, 3);
    f.host.clipboard = c.clipboard;
    const int beeps = f.beeper.Count();
    EXPECT_TRUE(f.Key(c.key, &f.spin)) << c.what;
    EXPECT_EQ(f.spin.Text(), c.text) << c.what;
    EXPECT_EQ(f.spin.Anchor(), c.anchor) << c.what;
    EXPECT_EQ(f.spin.Caret(), c.caret) << c.what;
    EXPECT_EQ(f.host.clipboard, c.clipboardAfter) << c.what;
    EXPECT_EQ(f.beeper.Count(), beeps + (c.refused ? 1 : 0)) << c.what;
  }
  // Cut with nothing selected copies and removes nothing.
  Form f;
  f.spin.OperatorSetText("56");
  f.spin.SetCaret(1);
  f.host.clipboard = "old";
  EXPECT_TRUE(f.Key(Typed('X', false, true), &f.spin));
  EXPECT_EQ(f.spin.Text(), "56");
  EXPECT_EQ(f.host.clipboard, "old");
  // Keys the box leaves to its window.
  for (const KeyEvent& key :
       {Press(Key::Tab), Press(Key::Escape), Press(Key::F9), Typed('G', false, false, true)})
    EXPECT_FALSE(f.spin.PressKey(key, f.host));
}

// Alt+letter presses the enabled control its caption marks, and never types.
TEST(Keys, AccessKeys) {
  struct Case {
    const char* what;
    KeyEvent key;
    bool goDisabled;
    Events events;
    std::vector<std::string> moves;
  };
  const Case cases[] = {
      {"a button is clicked", Typed('g', false, false, true), false, {"go"}, {"go"}},
      {"upper case the same", Typed('G', true, false, true), false, {"go"}, {"go"}},
      {"a check box is toggled", Typed('a', false, false, true), false, {"option:on"}, {"option"}},
      {"a radio item is chosen", Typed('d', false, false, true), false, {"mode:2"}, {"mode_2"}},
      {"a disabled button's key does nothing", Typed('g', false, false, true), true, {}, {}},
      {"a letter no caption marks", Typed('z', false, false, true), false, {}, {}},
  };
  for (const Case& c : cases) {
    Form f;
    f.go.SetEnabled(!c.goDisabled);
    f.word.SetText("12");
    f.word.SetCaret(2);
    f.events.clear();
    EXPECT_TRUE(f.Key(c.key, &f.word)) << c.what << ": an Alt key never types";
    EXPECT_EQ(f.events, c.events) << c.what;
    EXPECT_EQ(f.host.moves, c.moves) << c.what;
    EXPECT_EQ(f.word.Text(), "12") << c.what;
  }
  // A disabled check box and radio group take nothing either; the option is toggled
  // each time.
  Form f;
  f.option.SetEnabled(false);
  f.mode.SetEnabled(false);
  f.events.clear();
  f.Key(Typed('a', false, false, true), nullptr);
  f.Key(Typed('f', false, false, true), nullptr);
  EXPECT_EQ(f.events, Events{});
  f.option.SetEnabled(true);
  f.Key(Typed('a', false, false, true), nullptr);
  f.Key(Typed('a', false, false, true), nullptr);
  EXPECT_EQ(f.events, (Events{"option:on", "option:off"}));
  // Alt keys that type nothing (Alt+Down opens a list) stay the control's.
  EXPECT_FALSE(f.Key(Press(Key::Down, false, false, true), &f.list));
}

// Escape closes an open list (the list's own doing: the window leaves it alone), else
// presses the cancel button.
TEST(Keys, Escape) {
  struct Case {
    const char* what;
    bool listOpen;
    bool cancelEnabled;
    KeyEvent key;
    bool used;
    Events events;
  };
  const Case cases[] = {
      {"presses the cancel button", false, true, Press(Key::Escape), true, {"quit"}},
      {"a list open: only the list closes", true, true, Press(Key::Escape), false, {}},
      {"a disabled cancel button is not pressed", false, false, Press(Key::Escape), true, {}},
      {"Shift+Escape is no Escape", false, true, Press(Key::Escape, true), false, {}},
  };
  for (const Case& c : cases) {
    Form f;
    f.list.SetDropped(c.listOpen);
    f.quit.SetEnabled(c.cancelEnabled);
    EXPECT_EQ(f.Key(c.key, &f.list), c.used) << c.what;
    EXPECT_EQ(f.events, c.events) << c.what;
  }
  // From every control, the word field and the number box too.
  Form f;
  for (Control* at : f.Controls()) {
    f.events.clear();
    EXPECT_TRUE(f.Key(Press(Key::Escape), at)) << at->Name();
    EXPECT_EQ(f.events, Events{"quit"}) << at->Name();
  }
}

// Tab and Shift+Tab walk the enabled tab stops in the window's order, a radio group
// one stop at its chosen item; the field entered is ready to be typed over.
TEST(Keys, TabOrder) {
  Form f;
  f.option.SetEnabled(false);
  f.list.SetTabStop(false);
  std::vector<std::string> forward;
  Control* at = &f.word;
  for (int i = 0; i < 5; ++i) {
    f.host.moves.clear();
    ASSERT_TRUE(f.Key(Press(Key::Tab), at));
    ASSERT_EQ(f.host.moves.size(), 1U);
    forward.push_back(f.host.moves[0]);
    at = f.NextTabStop(at, false).control;
  }
  EXPECT_EQ(forward, (std::vector<std::string>{"spin", "mode_1", "go", "quit", "word"}));
  f.host.moves.clear();
  f.Key(Press(Key::Tab, true), &f.spin);
  f.Key(Press(Key::Tab, true), &f.word);
  EXPECT_EQ(f.host.moves, (std::vector<std::string>{"word", "quit"}));
  // From no stop the first; a group with nothing chosen at its first item.
  f.mode.SetItemIndex(-1);
  EXPECT_EQ(f.NextTabStop(nullptr, false).control, &f.word);
  EXPECT_EQ(f.NextTabStop(&f.spin, false).item, 0);
  // The number box entered has its number selected, the word field its caret at the end.
  f.spin.OperatorSetText("123");
  f.spin.SetCaret(0);
  f.Key(Press(Key::Tab), &f.word);
  EXPECT_EQ(f.spin.SelLength(), 3);
  f.word.SetText("AB");
  f.word.SetCaret(0);
  f.Key(Press(Key::Tab), &f.quit);
  EXPECT_EQ(f.word.Caret(), 2);
}

// A registered shortcut runs wherever the keyboard is, before the control sees the key,
// with exactly its modifiers.
TEST(Keys, Shortcuts) {
  Form f;
  f.AddShortcut(Press(Key::F9), [&f] { f.events.push_back("F9"); });
  f.AddShortcut(Typed('S', false, true), [&f] { f.events.push_back("Ctrl+S"); });
  EXPECT_TRUE(f.Key(Press(Key::F9), &f.spin));
  EXPECT_TRUE(f.Key(Typed('s', false, true), &f.word));
  EXPECT_FALSE(f.Key(Press(Key::F9, true), &f.spin));
  EXPECT_FALSE(f.Key(Press(Key::F8), nullptr));
  EXPECT_EQ(f.events, (Events{"F9", "Ctrl+S"}));
}

}  // namespace
}  // namespace kb::controls
