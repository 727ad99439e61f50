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
  struct Case {
    const char* text;
    int value;
  };
  const Case cases[] = {{"5000", 5000}, {"99999", 65534}, {"", 0}, {"12a", 0}, {"-3", 0}};
  for (const auto& c : cases) {
    f.spin.OperatorSetText(c.text);
    EXPECT_EQ(f.spin.Value(), c.value) << c.text;
  }
  f.spin.OperatorSetText("");
  f.spin.TypeKey('7');
  f.spin.TypeKey('x');  // not a digit: refused with a beep
  EXPECT_EQ(f.spin.Text(), "7");
  EXPECT_EQ(f.beeper.Count(), 1);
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
