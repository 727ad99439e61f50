#include <gtest/gtest.h>

#include <functional>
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

// A window with one control of each kind, counting the events they fire.
struct Form : Window {
  CountingBeeper beeper;
  Edit edit{"edit", {}};
  ComboBox list{"list", {}, ComboStyle::DropDownList};
  ComboBox editable{"editable", {}, ComboStyle::DropDown};
  CheckBox check{"check", {}};
  RadioGroup radio{"radio", {}};
  SpinEdit spin{"spin", {}};
  Button button{"button", {}};
  std::vector<std::string> events;

  Form() : Window("form", {}, beeper) {
    Place(edit);
    Place(list);
    Place(editable);
    Place(check);
    Place(radio);
    Place(spin);
    Place(button);
    list.SetItems({"a", "b", "c"});
    editable.SetItems({"one", "two"});
    radio.SetItems({"x", "y", "z"});
    spin.SetLimits(0, 65534);
    spin.SetMaxLength(5);
    edit.OnChange = [this] { events.push_back("edit:" + edit.Text()); };
    list.OnChange = [this] { events.push_back("list:" + list.Text()); };
    editable.OnChange = [this] { events.push_back("editable:" + editable.Text()); };
    check.OnClick = [this] { events.push_back(check.Checked() ? "check:on" : "check:off"); };
    radio.OnClick = [this] { events.push_back("radio:" + std::to_string(radio.ItemIndex())); };
    spin.OnChange = [this] { events.push_back("spin:" + std::to_string(spin.Value())); };
    button.OnClick = [this] { events.push_back("button"); };
  }
};

using Events = std::vector<std::string>;

TEST(ControlEvents, CodeMadeChangesFireExactlyWhereTheWindowRulesSay) {
  Form f;
  f.edit.SetText("1234");
  f.edit.SetText("1234");  // unchanged: no event
  f.list.SetItemIndex(1);  // selection by code: no event
  f.check.SetChecked(true);
  f.check.SetChecked(true);  // unchanged: no event
  f.radio.SetItemIndex(2);
  f.radio.SetItemIndex(2);
  f.spin.SetValue(70000);  // clamped to the limit, fires once
  f.spin.SetValue(65534);
  EXPECT_EQ(f.events, (Events{"edit:1234", "check:on", "radio:2", "spin:65534"}));
  EXPECT_EQ(f.list.Text(), "b");
}

TEST(ControlEvents, OperatorActsFireTheirEventsAndMoveTheFocus) {
  Form f;
  f.list.OperatorSelect(2);
  EXPECT_EQ(f.Focus(), &f.list);
  f.editable.OperatorType("two");
  EXPECT_EQ(f.editable.ItemIndex(), 1);
  f.check.Click();
  f.radio.Click(0);
  f.button.Click();
  f.button.SetEnabled(false);
  f.button.Click();  // disabled: nothing
  EXPECT_EQ(f.events, (Events{"list:c", "editable:two", "check:on", "radio:0", "button"}));
}

TEST(ControlEvents, KeyPressReachesTheHandlerBeforeTheEdit) {
  Form f;
  std::string seen;
  f.edit.OnKeyPress = [&](char& key) {
    seen += key;
    if (key == 'q') key = 0;      // consumed
    if (key == '!') key = kBell;  // refused
  };
  f.edit.TypeKey('a');
  f.edit.TypeKey('q');
  f.edit.TypeKey('!');
  EXPECT_EQ(seen, "aq!");
  EXPECT_EQ(f.edit.Text(), "a");
  EXPECT_EQ(f.beeper.Count(), 1);
  EXPECT_EQ(f.events, (Events{"edit:a"}));
}

TEST(ControlEvents, SpinEditReadsItsTextAsAClampedNumber) {
  Form f;
  f.spin.OperatorSetText("5000");
  EXPECT_EQ(f.spin.Value(), 5000);
  f.spin.OperatorSetText("");  // cleared to type anew: stands for 0
  EXPECT_EQ(f.spin.Value(), 0);
  f.spin.SetValue(-3);
  EXPECT_EQ(f.spin.Text(), "0");
}

// The spin edit's text is edited as in any number box: at the caret or over the
// selection, forwards and backwards; an edit that would leave something other than a
// number within the limits and the length is refused with a beep and changes nothing.
TEST(ControlEvents, SpinEditEditsLikeANumberBoxAndRefusesWhatItCannotHold) {
  struct Case {
    const char* what;
    const char* text;
    int anchor;
    int caret;
    std::function<void(SpinEdit&)> edit;
    const char* expected;
    int expectedAnchor;
    int expectedCaret;
    bool refused;
  };
  auto type = [](char key) { return [key](SpinEdit& s) { s.TypeKey(key); }; };
  auto del = [](SpinEdit& s) { s.DeleteKey(); };
  auto paste = [](const char* text) { return [text](SpinEdit& s) { s.Paste(text); }; };
  auto step = [](int delta) { return [delta](SpinEdit& s) { s.Step(delta); }; };
  const Case cases[] = {
      {"digit at the caret", "256", 1, 1, type('7'), "2756", 2, 2, false},
      {"digit over the selection", "533", 0, 3, type('2'), "2", 1, 1, false},
      {"backspace before the caret", "256", 2, 2, type('\b'), "26", 1, 1, false},
      {"backspace removes the selection", "12345", 1, 3, type('\b'), "145", 1, 1, false},
      {"backspace at the start does nothing", "256", 0, 0, type('\b'), "256", 0, 0, false},
      {"delete after the caret", "256", 0, 0, del, "56", 0, 0, false},
      {"delete removes a selection made backwards", "12345", 4, 1, del, "15", 1, 1, false},
      {"delete at the end does nothing", "256", 3, 3, del, "256", 3, 3, false},
      {"paste over the selection", "100", 1, 3, paste("23"), "123", 3, 3, false},
      {"the same digit over the selection", "0", 0, 1, type('0'), "0", 1, 1, false},
      {"step up, caret to the end", "41", 0, 0, step(1), "42", 2, 2, false},
      {"step down", "41", 2, 2, step(-10), "31", 2, 2, false},
      {"a digit beyond the limit", "6553", 4, 4, type('5'), "6553", 4, 4, true},
      {"a digit over a selection, beyond the limit", "65534", 0, 1, type('9'), "65534", 0, 1, true},
      {"a sixth digit", "00001", 0, 0, type('0'), "00001", 0, 0, true},
      {"a letter", "12", 2, 2, type('x'), "12", 2, 2, true},
      {"a paste that is no number", "12", 2, 2, paste("3a"), "12", 2, 2, true},
      {"a step beyond the limit", "65534", 5, 5, step(1), "65534", 5, 5, true},
      {"a step below zero", "0", 1, 1, step(-1), "0", 1, 1, true},
  };
  for (const Case& c : cases) {
    Form f;
    f.spin.OperatorSetText(c.text);
    f.spin.Select(c.anchor, c.caret);
    f.events.clear();
    const int beeps = f.beeper.Count();
    c.edit(f.spin);
    EXPECT_EQ(f.spin.Text(), c.expected) << c.what;
    EXPECT_EQ(f.spin.Anchor(), c.expectedAnchor) << c.what;
    EXPECT_EQ(f.spin.Caret(), c.expectedCaret) << c.what;
    EXPECT_EQ(f.beeper.Count(), beeps + (c.refused ? 1 : 0)) << c.what;
    const bool changed = std::string(c.text) != c.expected;
    EXPECT_EQ(f.events.size(), changed ? 1U : 0U) << c.what;
  }
}

TEST(ControlEvents, ObserversSeeEveryPropertyChange) {
  Form f;
  std::vector<Property> seen;
  f.edit.Observe([&](const Control&, Property p) { seen.push_back(p); });
  f.edit.SetText("12");
  f.edit.SetCaret(1);
  f.edit.SetEnabled(false);
  f.edit.SetHint("hint");
  f.edit.SetTag(3);
  EXPECT_EQ(seen, (std::vector<Property>{Property::Text, Property::Caret, Property::Enabled,
                                         Property::Hint, Property::Tag}));
}

TEST(ControlEvents, AHintIsTheOwnHintWithTheModelsDetailBelowIt) {
  Form f;
  int notices = 0;
  f.editable.Observe([&notices](const Control&, Property p) { notices += p == Property::Hint; });
  f.editable.SetHintDetail("C:\\work\\Newfile.kbw");
  EXPECT_EQ(f.editable.Hint(), "C:\\work\\Newfile.kbw");
  f.editable.SetHint("Select workfile");
  EXPECT_EQ(f.editable.Hint(), "Select workfile\nC:\\work\\Newfile.kbw");
  EXPECT_EQ(f.editable.OwnHint(), "Select workfile");
  f.editable.SetHintDetail({});
  EXPECT_EQ(f.editable.Hint(), "Select workfile");
  EXPECT_EQ(notices, 3);

  // A box whose items have hints shows the chosen item's under its own, whoever chose.
  f.list.SetHint("Port");
  f.list.SetItems({"COM1", "COM2"});
  f.list.SetItemHints({"COM1: /dev/ttyS0", "COM2: /dev/ttyUSB0"});
  EXPECT_EQ(f.list.Hint(), "Port") << "nothing chosen";
  f.list.SetItemIndex(1);
  EXPECT_EQ(f.list.Hint(), "Port\nCOM2: /dev/ttyUSB0");
  f.list.OperatorSelect(0);
  EXPECT_EQ(f.list.Hint(), "Port\nCOM1: /dev/ttyS0");
  f.list.SetItemHints({});
  EXPECT_EQ(f.list.Hint(), "Port");
  // A box without item hints keeps the detail the model gave it.
  f.editable.SetHintDetail("C:\\work\\Newfile.kbw");
  f.editable.SetItems({"Newfile", "Second"});
  f.editable.SetText("Second");
  EXPECT_EQ(f.editable.Hint(), "Select workfile\nC:\\work\\Newfile.kbw");
}

TEST(ControlEvents, RadioItemTextsChangeInPlaceWithoutAClick) {
  Form f;
  f.radio.SetItemIndex(1);
  f.events.clear();
  f.radio.SetItemText(1, "why");
  EXPECT_EQ(f.radio.ItemIndex(), 1);
  EXPECT_EQ(f.radio.Items()[1], "why");
  EXPECT_TRUE(f.events.empty());
}

}  // namespace
}  // namespace kb::controls
