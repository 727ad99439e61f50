#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/TextFit.h"

namespace kb::controls {
namespace {

Font Bold() { return {.bold = true}; }

// The widths a control's text needs in its own font, its narrow face and, for a bold
// font, its light narrow face: the measurements a view would make.
using Needs = std::vector<int>;

// Measures from the table: the width in the face that is `face`'s place among the faces
// its control tries. A control without an entry must never be measured.
MeasureText Measuring(const std::map<const Control*, Needs>& needs) {
  return [&needs](const Control& control, const Font& face) {
    const auto found = needs.find(&control);
    if (found == needs.end()) {
      ADD_FAILURE() << control.Name() << " measured";
      return 0;
    }
    const std::vector<Font> faces = FacesToTry(control.GetFont());
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i] == face) return found->second.at(i);
    ADD_FAILURE() << control.Name() << " measured in a face it does not try";
    return 0;
  };
}

Font Narrow(Font font, bool light = false) {
  font.narrow = true;
  if (light) font.bold = false;
  return font;
}

// A 300-pixel wide window with a button at (10, 10), 100 x 20, in a bold font, and one
// neighbour somewhere: each case is where the neighbour is and what the button's text
// needs; the answer is the button's width and face.
TEST(TextFit, AControlGrowsIntoTheFreeRoomBesideItThenTriesItsFacesInOrder) {
  constexpr Rect kNoNeighbour{0, 400, 10, 10};
  struct Case {
    const char* what;
    Rect neighbour;
    bool neighbourIsLabel;
    Needs needs;
    int width;
    Font face;
  };
  // clang-format off
  const Case cases[] = {
      {"fits as is, never below its design width",
       kNoNeighbour, false, {60}, 100, Bold()},
      {"grows to its text",
       kNoNeighbour, false, {130}, 130, Bold()},
      {"grows up to the gap before the neighbour sharing its rows",
       {200, 15, 50, 20}, false, {186}, 186, Bold()},
      {"one pixel more than that room takes the narrow face",
       {200, 15, 50, 20}, false, {187, 150}, 150, Narrow(Bold())},
      {"a label beside it limits it as well",
       {200, 29, 30, 13}, true, {187, 150}, 150, Narrow(Bold())},
      {"a neighbour on other rows does not limit",
       {200, 30, 50, 20}, false, {250}, 250, Bold()},
      {"a neighbour above does not limit",
       {200, 0, 50, 10}, false, {250}, 250, Bold()},
      {"a neighbour starting left of it does not limit",
       {5, 12, 20, 10}, false, {250}, 250, Bold()},
      {"grows up to the gap before the window's edge",
       kNoNeighbour, false, {286}, 286, Bold()},
      {"past the window's edge, the narrow face",
       kNoNeighbour, false, {287, 240}, 240, Narrow(Bold())},
      {"where not even the narrow face fits, its light version",
       kNoNeighbour, false, {400, 300, 250}, 250, Narrow(Bold(), true)},
      {"where nothing fits, the last face at the widest room",
       kNoNeighbour, false, {400, 350, 300}, 286, Narrow(Bold(), true)},
      {"a neighbour closer than the design width leaves the design width",
       {105, 10, 50, 20}, false, {150, 140, 130}, 100, Narrow(Bold(), true)},
  };
  // clang-format on
  for (const Case& c : cases) {
    Button button("Button", {10, 10, 100, 20});
    button.SetFont(Bold());
    std::unique_ptr<Control> neighbour;
    if (c.neighbourIsLabel)
      neighbour =
          std::make_unique<Label>("Neighbour", Rect{c.neighbour.left, c.neighbour.top, 0, 0});
    else
      neighbour = std::make_unique<Edit>("Neighbour", c.neighbour);
    const FitWindow window{300, {{&button, button.Bounds()}, {neighbour.get(), c.neighbour}}, {}};
    const std::map<const Control*, Needs> needs{{&button, c.needs}};
    const std::vector<FittedControl> fitted = FitTexts(window, Measuring(needs));
    ASSERT_EQ(fitted.size(), 2u) << c.what;
    EXPECT_EQ(fitted[0], (FittedControl{&button, {10, 10, c.width, 20}, c.face})) << c.what;
    // Only the control with a text was measured; its neighbour stays as it was given.
    EXPECT_EQ(fitted[1], (FittedControl{neighbour.get(), c.neighbour, Font{}})) << c.what;
    EXPECT_EQ(FitTextsOf(window, button, Measuring(needs)), std::vector<FittedControl>{fitted[0]})
        << c.what;
  }
}

// Which controls have a text to fit, and which faces a font tries.
TEST(TextFit, OnlyControlsWithTextsOfTheirOwnAreFittedAndALightFontHasOneFallback) {
  ComboBox editable("Editable", {10, 10, 50, 20}, ComboStyle::DropDown);
  ComboBox list("List", {10, 40, 50, 20}, ComboStyle::DropDownList);
  Panel panel("Panel", {10, 70, 50, 20});  // a light font
  Label label("Label", {10, 100, 0, 0});
  Edit field("Field", {10, 130, 50, 20});
  const FitWindow window{100,
                         {{&editable, editable.Bounds()},
                          {&list, list.Bounds()},
                          {&panel, panel.Bounds()},
                          {&label, {10, 100, 120, 13}},
                          {&field, field.Bounds()}},
                         {}};
  // The list and the panel need more than the window has; the others are never measured.
  const std::map<const Control*, Needs> needs{{&list, {90, 70}}, {&panel, {90, 90}}};
  const std::vector<FittedControl> fitted = FitTexts(window, Measuring(needs));
  const std::vector<FittedControl> expected{
      {&editable, {10, 10, 50, 20}, Font{}},
      {&list, {10, 40, 70, 20}, Narrow(Font{})},
      {&panel, {10, 70, 86, 20}, Narrow(Font{})},
      // A label as the view measured it, even past the window's edge.
      {&label, {10, 100, 120, 13}, Font{}},
      {&field, {10, 130, 50, 20}, Font{}},
  };
  EXPECT_EQ(fitted, expected);
  EXPECT_EQ(FacesToTry(Font{}), (std::vector<Font>{Font{}, Narrow(Font{})}));
  EXPECT_EQ(FacesToTry(Bold()), (std::vector<Font>{Bold(), Narrow(Bold()), Narrow(Bold(), true)}));
}

// Two boxes drawn alike, one above the other, each with a label beside it that leaves
// it 6 pixels to grow: the first box's longest item needs the narrow face; the second's
// would fit in its own, but draws in the first's.
TEST(TextFit, ControlsDrawnAlikeTakeTheFirstFaceInWhichAllFit) {
  ComboBox first("First", {10, 10, 100, 20}, ComboStyle::DropDownList);
  ComboBox second("Second", {10, 50, 100, 20}, ComboStyle::DropDownList);
  Label besideFirst("BesideFirst", {120, 12, 0, 0});
  Label besideSecond("BesideSecond", {120, 52, 0, 0});
  for (ComboBox* box : {&first, &second}) box->SetFont(Bold());
  std::vector<FitItem> items{{&first, first.Bounds()},
                             {&second, second.Bounds()},
                             {&besideFirst, {120, 12, 8, 13}},
                             {&besideSecond, {120, 52, 8, 13}}};
  const std::map<const Control*, Needs> needs{{&first, {120, 104, 90}}, {&second, {98, 84, 80}}};

  const FitWindow apart{300, items, {}};
  EXPECT_EQ(FitTexts(apart, Measuring(needs))[1],
            (FittedControl{&second, {10, 50, 100, 20}, Bold()}));

  const FitWindow alike{300, items, {{&first, &second}}};
  const std::vector<FittedControl> both{{&first, {10, 10, 104, 20}, Narrow(Bold())},
                                        {&second, {10, 50, 100, 20}, Narrow(Bold())}};
  const std::vector<FittedControl> fitted = FitTexts(alike, Measuring(needs));
  EXPECT_EQ(std::vector<FittedControl>(fitted.begin(), fitted.begin() + 2), both);
  // Either box's change refits both.
  EXPECT_EQ(FitTextsOf(alike, second, Measuring(needs)), both);
  EXPECT_EQ(FitTextsOf(alike, first, Measuring(needs)), both);
}

TEST(TextFit, OnlyAControlsLeftEdgeAndRowsChangeTheRoomOfOthers) {
  struct Case {
    const char* what;
    Rect after;
    bool changes;
  };
  const Rect before{10, 10, 40, 13};
  const Case cases[] = {
      {"the same", before, false},
      {"wider", {10, 10, 60, 13}, false},
      {"narrower", {10, 10, 20, 13}, false},
      {"a second line", {10, 10, 40, 26}, true},
      {"moved down", {10, 20, 40, 13}, true},
      {"moved right", {20, 10, 40, 13}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(ChangesRoomOfOthers(before, c.after), c.changes) << c.what;
}

}  // namespace
}  // namespace kb::controls
