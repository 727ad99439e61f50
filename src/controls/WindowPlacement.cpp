#include "controls/WindowPlacement.h"

#include <algorithm>

namespace kb::controls {
namespace {

// `start` moved as little as possible so that [start, start + length) lies within
// [low, low + room); the low end wins when the room is too small.
int Within(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

bool Overlap(const Rect& a, const Rect& b) {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height &&
         b.top < a.top + a.height;
}

}  // namespace

Rect PlaceBeside(const Rect& main, int width, int height, const Rect& screen, int gap,
                 const std::vector<Rect>& taken) {
  const int levelY = Within(main.top, height, screen.top, screen.height);
  const int levelX = Within(main.left, width, screen.left, screen.width);
  const bool fitsHigh = height <= screen.height;
  const bool fitsWide = width <= screen.width;
  auto at = [width, height](int left, int top) { return Rect{left, top, width, height}; };

  const int right = main.left + main.width + gap;
  const int left = main.left - gap - width;
  const int below = main.top + main.height + gap;
  const int above = main.top - gap - height;
  std::vector<Rect> sides;
  if (fitsHigh && right + width <= screen.left + screen.width) sides.push_back(at(right, levelY));
  if (fitsHigh && left >= screen.left) sides.push_back(at(left, levelY));
  if (fitsWide && below + height <= screen.top + screen.height) sides.push_back(at(levelX, below));
  if (fitsWide && above >= screen.top) sides.push_back(at(levelX, above));
  for (const Rect& side : sides)
    if (std::ranges::none_of(taken, [&side](const Rect& t) { return Overlap(side, t); }))
      return side;
  if (!sides.empty()) return sides.front();
  return at(Within(right, width, screen.left, screen.width), levelY);
}

std::optional<Rect> TakenFrame(const Rect& main, const std::optional<Rect>& shown, bool follows,
                               const Rect& screen, const std::vector<Rect>& takenBefore) {
  if (!shown || !follows) return shown;
  return PlaceBeside(main, shown->width, shown->height, screen, 16, takenBefore);
}

std::optional<Point> BesidePlacement::Place(const Rect& main, int width, int height,
                                            const Rect& screen, const std::vector<Rect>& taken) {
  if (!following_) return std::nullopt;
  const Rect place = PlaceBeside(main, width, height, screen, 16, taken);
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
