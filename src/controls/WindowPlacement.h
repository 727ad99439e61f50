#pragma once
// Where the program's windows go on the screen. A second window (the Station window,
// the simulated programmer's window) goes beside the main one: wholly on the screen,
// beside the main window where there is room, else below or above it, else over it,
// and it follows the main window when that moves until the operator moves the second
// window elsewhere. A main window of a second instance of the program starts offset
// from the first, so that the operator sees both. Every rectangle is a window's outer
// frame, title bar and borders included, so that two windows placed so never overlap
// where the screen has room for both. Views measure the frames and move the windows;
// the rules are theirs in common.

#include <cstddef>
#include <deque>
#include <optional>
#include <vector>

#include "controls/Control.h"

namespace kb::controls {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// The frame for a window of frame size `width` x `height` next to the main window's
// frame `main`, within the screen's available area `screen`, `gap` pixels apart:
// right of the main window, else left of it, else below, else above, each level with
// the main window's top or left edge as far as the screen allows; where none has
// room, over the main window's right part, pushed into the screen. A window larger
// than the screen starts at the screen's top-left corner. A side where the frame would
// overlap one of `taken` (the frames of the second windows placed before it) is
// passed over while another side has room.
[[nodiscard]] Rect PlaceBeside(const Rect& main, int width, int height, const Rect& screen,
                               int gap = 16, const std::vector<Rect>& taken = {});

// The frame a second window takes, as the second windows placed after it must leave it,
// with the main window's frame at `main`: none while it is hidden (`shown` empty); the
// frame it has, `shown`, once the operator has moved it (it no longer `follows`); else
// its place beside the main window, passing over the frames `takenBefore` of the second
// windows placed before it.
[[nodiscard]] std::optional<Rect> TakenFrame(const Rect& main, const std::optional<Rect>& shown,
                                             bool follows, const Rect& screen,
                                             const std::vector<Rect>& takenBefore);

// The frames the second windows `windows` take (those that take one), in their order,
// as `frameOf(window)` gives each (a view's window asks TakenFrame).
template <typename SecondWindow, typename FrameOf>
[[nodiscard]] std::vector<Rect> FramesTaken(const std::vector<const SecondWindow*>& windows,
                                            FrameOf frameOf) {
  std::vector<Rect> taken;
  for (const SecondWindow* window : windows)
    if (const std::optional<Rect> frame = frameOf(*window)) taken.push_back(*frame);
  return taken;
}

// Keeps one second window beside the main window. The view asks for a place whenever
// either window is shown, moves or changes its size, and tells where the second window
// was seen after each move. A move to a place it was not given is the operator's:
// from then on the window stays where the operator put it.
class BesidePlacement {
 public:
  // Where the second window's frame goes now, or nothing once the operator has moved it.
  [[nodiscard]] std::optional<Point> Place(const Rect& main, int width, int height,
                                           const Rect& screen, const std::vector<Rect>& taken = {});
  // The second window moved and is now seen at each of `seenAt` (its frame's corner,
  // and the corner of its inside while a window system has not drawn the frame yet).
  // A window system may report a place after the next one was asked for: every place
  // given lately is the program's own.
  void Moved(const std::vector<Point>& seenAt);
  [[nodiscard]] bool Following() const { return following_; }

  static constexpr std::size_t kPlacesKept = 8;

 private:
  std::deque<Point> placed_;
  bool following_ = true;
};

// How far each further instance's main window starts from the one before, right and
// down: enough to show the title bar of the window under it.
inline constexpr int kInstanceOffset = 32;
// Instances past this many start at the first place again.
inline constexpr int kInstancePlaces = 8;

// The main window's place for the instance in `slot` (0 the first): the design place
// moved `slot` offsets right and down.
[[nodiscard]] Point InstancePlace(Point design, int slot);
// The first slot whose place no main window of another instance holds; `others` are the
// corners of their frames.
[[nodiscard]] int FreeInstanceSlot(Point design, const std::vector<Point>& others);

}  // namespace kb::controls
