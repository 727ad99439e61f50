#include <gtest/gtest.h>

#include "controls/WindowPlacement.h"

namespace kb::controls {
namespace {

bool Contains(const Rect& outer, const Rect& inner) {
  return inner.left >= outer.left && inner.top >= outer.top &&
         inner.left + inner.width <= outer.left + outer.width &&
         inner.top + inner.height <= outer.top + outer.height;
}

TEST(WindowPlacement, BesideTheMainWindowWhereThereIsRoomElseBelowAboveOrOver) {
  const int width = 300;
  const int height = 400;
  struct Case {
    const char* what;
    Rect main;
    Rect screen;
    int left;
    int top;
  };
  const Case cases[] = {
      {"right", {100, 100, 638, 454}, {0, 0, 1920, 1080}, 754, 100},
      {"right, raised to stay on screen", {100, 900, 638, 100}, {0, 0, 1920, 1080}, 754, 680},
      {"left", {1200, 100, 638, 454}, {0, 0, 1920, 1080}, 884, 100},
      {"below", {100, 10, 638, 300}, {0, 0, 1024, 768}, 100, 326},
      {"above", {100, 450, 638, 300}, {0, 0, 1024, 768}, 100, 34},
      {"over, on a 1024 x 768 screen", {219, 209, 638, 454}, {0, 0, 1024, 768}, 724, 209},
      {"over, on a second screen", {1243, 209, 638, 454}, {1024, 0, 1024, 768}, 1748, 209},
      {"larger than the screen", {0, 0, 638, 454}, {0, 0, 200, 200}, 0, 0},
  };
  for (const Case& c : cases) {
    const Rect place = PlaceBeside(c.main, width, height, c.screen);
    EXPECT_EQ(place, (Rect{c.left, c.top, width, height})) << c.what;
    if (width <= c.screen.width && height <= c.screen.height) {
      EXPECT_TRUE(Contains(c.screen, place)) << c.what;
    }
  }
}

// A main window on a wide screen, and a 300 x 400 second window's places right of it
// and below it.
const Rect kMain{100, 100, 638, 454};
const Rect kWideScreen{0, 0, 1920, 1080};
const Rect kRight{754, 100, 300, 400};
const Rect kBelow{100, 570, 300, 400};

// A second window placed after another passes over the sides that one takes.
TEST(WindowPlacement, ALaterSecondWindowTakesASideTheEarlierOnesLeaveFree) {
  const struct {
    const char* what;
    std::vector<Rect> taken;
    Rect place;
  } rows[] = {
      {"nothing taken: right", {}, kRight},
      {"right taken: below, as there is no room on the left", {kRight}, kBelow},
      {"a window elsewhere takes no side", {{1500, 700, 100, 100}}, kRight},
      {"every side with room taken: right all the same", {kRight, kBelow}, kRight},
  };
  for (const auto& row : rows)
    EXPECT_EQ(PlaceBeside(kMain, 300, 400, kWideScreen, 16, row.taken), row.place) << row.what;
}

// What a later second window must leave to an earlier one: nothing while that is
// hidden, the frame the operator moved it to, else the place it is given beside the
// main window (its own earlier windows passed over), wherever it is seen now.
TEST(WindowPlacement, AnEarlierSecondWindowTakesItsPlaceBesideOrWhereTheOperatorPutIt) {
  const Rect seen{1200, 500, 300, 400};
  const struct {
    const char* what;
    std::optional<Rect> shown;
    bool follows;
    std::vector<Rect> takenBefore;
    std::optional<Rect> taken;
  } rows[] = {
      {"hidden", std::nullopt, true, {}, std::nullopt},
      {"hidden after the operator moved it", std::nullopt, false, {}, std::nullopt},
      {"moved by the operator: where it is", seen, false, {kRight}, seen},
      {"following: beside the main window, not where it is seen", seen, true, {}, kRight},
      {"following, right taken before it: below", seen, true, {kRight}, kBelow},
  };
  for (const auto& row : rows)
    EXPECT_EQ(TakenFrame(kMain, row.shown, row.follows, kWideScreen, row.takenBefore), row.taken)
        << row.what;
}

// The second window follows the main window wherever that goes, until it is seen
// somewhere it was not put: the operator's place, kept from then on. A window system
// that reports a place late (after the next was asked for) is not the operator.
TEST(WindowPlacement, ASecondWindowFollowsTheMainWindowUntilTheOperatorMovesIt) {
  const Rect screen{0, 0, 1920, 1080};
  BesidePlacement placement;
  const auto first = placement.Place({100, 100, 638, 454}, 300, 400, screen);
  ASSERT_EQ(first, (Point{754, 100}));
  const auto second = placement.Place({200, 150, 638, 454}, 300, 400, screen);
  ASSERT_EQ(second, (Point{854, 150}));
  placement.Moved({{754, 100}});          // the first place, reported late
  placement.Moved({{0, 0}, {854, 150}});  // the inside's corner, or the frame's
  EXPECT_TRUE(placement.Following());
  EXPECT_EQ(placement.Place({10, 10, 638, 454}, 300, 400, screen), (Point{664, 10}));

  placement.Moved({{1200, 500}});
  EXPECT_FALSE(placement.Following());
  EXPECT_EQ(placement.Place({100, 100, 638, 454}, 300, 400, screen), std::nullopt);
  placement.Moved({{754, 100}});  // back on a place once given: it stays the operator's
  EXPECT_FALSE(placement.Following());
}

TEST(WindowPlacement, EachFurtherInstanceStartsOneOffsetFromThePlacesTaken) {
  const Point design{219, 209};
  auto at = [&design](int slot) { return InstancePlace(design, slot); };
  EXPECT_EQ(at(0), design);
  EXPECT_EQ(at(1), (Point{219 + kInstanceOffset, 209 + kInstanceOffset}));
  EXPECT_EQ(at(kInstancePlaces), design);
  std::vector<Point> all;
  for (int slot = 0; slot < kInstancePlaces; ++slot) all.push_back(at(slot));
  const struct {
    const char* what;
    std::vector<Point> others;
    int slot;
  } rows[] = {
      {"the only instance", {}, 0},
      {"one at the design place", {design}, 1},
      {"two, one after the other", {at(1), design}, 2},
      {"the first has ended, the second runs", {at(1)}, 0},
      {"another window elsewhere", {{design.x + 1, design.y}}, 0},
      {"every place taken", all, 0},
  };
  for (const auto& row : rows)
    EXPECT_EQ(FreeInstanceSlot(design, row.others), row.slot) << row.what;
}

}  // namespace
}  // namespace kb::controls
