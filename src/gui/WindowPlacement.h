#pragma once
// Where a second window goes beside the main one: wholly on the screen, beside the
// main window where there is room, else below or above it, else over it.

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace kb::gui {

// The top-left corner for a window of frame size `size` next to the main window's
// frame `main`, within the screen's available area `screen`, `gap` pixels apart:
// right of the main window, else left of it, else below, else above, each level
// with the main window's top or left edge as far as the screen allows; where none
// has room, over the main window's right part, pushed into the screen. A window
// larger than the screen starts at the screen's top-left corner.
[[nodiscard]] QPoint PlaceBeside(const QRect& main, const QSize& size, const QRect& screen,
                                 int gap = 16);

// Moves the shown window `second` to its place beside the shown window `main`, on
// the screen of the main window.
void MoveBeside(QWidget& second, const QWidget& main);

}  // namespace kb::gui
