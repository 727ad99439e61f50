#pragma once
// Where a second window goes beside the main one (the simulated programmer's window
// beside the main window): wholly on the screen, beside the main window where there is
// room, else below or above it, else over it. Every rectangle is a window's outer
// frame, title bar and borders included, so that two windows placed so never overlap
// where the screen has room for both. Views measure the frames; the rule is theirs in
// common.

#include "controls/Control.h"

namespace kb::controls {

// The frame for a window of frame size `width` x `height` next to the main window's
// frame `main`, within the screen's available area `screen`, `gap` pixels apart:
// right of the main window, else left of it, else below, else above, each level with
// the main window's top or left edge as far as the screen allows; where none has
// room, over the main window's right part, pushed into the screen. A window larger
// than the screen starts at the screen's top-left corner.
[[nodiscard]] Rect PlaceBeside(const Rect& main, int width, int height, const Rect& screen,
                               int gap = 16);

}  // namespace kb::controls
