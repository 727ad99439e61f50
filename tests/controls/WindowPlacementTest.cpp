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

}  // namespace
}  // namespace kb::controls
