#include "controls/WindowPlacement.h"

#include <algorithm>

namespace kb::controls {
namespace {

// `start` moved as little as possible so that [start, start + length) lies within
// [low, low + room); the low end wins when the room is too small.
int Within(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

Rect PlaceBeside(const Rect& main, int width, int height, const Rect& screen, int gap) {
  const int levelY = Within(main.top, height, screen.top, screen.height);
  const int levelX = Within(main.left, width, screen.left, screen.width);
  const bool fitsHigh = height <= screen.height;
  const bool fitsWide = width <= screen.width;
  auto at = [width, height](int left, int top) { return Rect{left, top, width, height}; };

  const int right = main.left + main.width + gap;
  if (fitsHigh && right + width <= screen.left + screen.width) return at(right, levelY);
  const int left = main.left - gap - width;
  if (fitsHigh && left >= screen.left) return at(left, levelY);
  const int below = main.top + main.height + gap;
  if (fitsWide && below + height <= screen.top + screen.height) return at(levelX, below);
  const int above = main.top - gap - height;
  if (fitsWide && above >= screen.top) return at(levelX, above);
  return at(Within(right, width, screen.left, screen.width), levelY);
}

std::optional<Point> BesidePlacement::Place(const Rect& main, int width, int height,
                                            const Rect& screen) {
  if (!following_) return std::nullopt;
  const Rect place = PlaceBeside(main, width, height, screen);
  const Point corner{place.left, place.top};
  placed_.push_back(corner);
  if (placed_.size() > kPlacesKept) placed_.pop_front();
  return corner;
}

void BesidePlacement::Moved(const std::vector<Point>& seenAt) {
  if (!following_ || placed_.empty()) return;
  const bool ours = std::ranges::any_of(seenAt, [this](const Point& seen) {
    return std::ranges::find(placed_, seen) != placed_.end();
  });
  if (!ours) following_ = false;
}

Point InstancePlace(Point design, int slot) {
  const int step = (slot % kInstancePlaces) * kInstanceOffset;
  return {design.x + step, design.y + step};
}

int FreeInstanceSlot(Point design, const std::vector<Point>& others) {
  for (int slot = 0; slot < kInstancePlaces; ++slot)
    if (std::ranges::find(others, InstancePlace(design, slot)) == others.end()) return slot;
  return 0;
}

}  // namespace kb::controls
