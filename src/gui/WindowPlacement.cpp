#include "gui/WindowPlacement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace kb::gui {
namespace {

// `start` moved as little as possible so that [start, start + length) lies within
// [low, low + room); the low end wins when the room is too small.
int Within(int start, int length, int low, int room) {
  return std::max(low, std::min(start, low + room - length));
}

}  // namespace

QPoint PlaceBeside(const QRect& main, const QSize& size, const QRect& screen, int gap) {
  const int w = size.width();
  const int h = size.height();
  const int levelY = Within(main.top(), h, screen.top(), screen.height());
  const int levelX = Within(main.left(), w, screen.left(), screen.width());
  const bool fitsHigh = h <= screen.height();
  const bool fitsWide = w <= screen.width();

  const int right = main.left() + main.width() + gap;
  if (fitsHigh && right + w <= screen.left() + screen.width()) return {right, levelY};
  const int left = main.left() - gap - w;
  if (fitsHigh && left >= screen.left()) return {left, levelY};
  const int below = main.top() + main.height() + gap;
  if (fitsWide && below + h <= screen.top() + screen.height()) return {levelX, below};
  const int above = main.top() - gap - h;
  if (fitsWide && above >= screen.top()) return {levelX, above};
  return {Within(right, w, screen.left(), screen.width()), levelY};
}

void MoveBeside(QWidget& second, const QWidget& main) {
  const QScreen* screen = main.screen();
  if (screen == nullptr) return;
  second.move(PlaceBeside(main.frameGeometry(), second.frameGeometry().size(),
                          screen->availableGeometry()));
}

}  // namespace kb::gui
