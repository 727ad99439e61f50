#pragma once
// Texts that fit their controls, decided once for every view of a window. The window
// keeps its design size and every control its design place and height; the fonts are
// chosen so that nearly every text of the three languages fits its design width.
//
// Where a text still does not fit, its control grows to the right: up to kTextFitGap
// pixels short of the nearest control that starts right of its left edge and shares
// rows with it, else short of the window's right edge, and never below its design
// width. Where even that room is not enough, the control tries the faces FacesToTry
// gives, in this order, and draws with the first in which its text fits (with the
// last where none does):
//   1. its own font;
//   2. the narrow face of its family, in the font's own weight;
//   3. for a bold font, the narrow face in the light weight.
// Each view draws a face with its toolkit's nearest: the Qt view the narrow face as
// Liberation Sans Narrow, the Win32 view, which has no narrow face on every Windows, as
// its own face with characters kNarrowWidthPercent as wide.
//
// Controls the window draws alike (Window::DrawAlike) take one face: the first in
// which every one of them fits, so that two boxes that offer the same choice for two
// things look the same whatever their lists hold.
//
// Labels are sized to their texts by the view and placed as it measured them. Controls
// with no text of their own to show whole (word fields, the decimal spin box, an
// editable combo box, which holds names the operator types and no width is enough for,
// and controls with no design width) keep their design place and font.
//
// Every width is in design pixels: a view at another DPI converts its measurements.

#include <functional>
#include <vector>

#include "controls/Control.h"

namespace kb::controls {

// Room kept free between a grown control and its neighbour or the window's edge.
inline constexpr int kTextFitGap = 4;
// How wide the characters of a narrow face are against those of its regular face, for a
// view that draws the narrow face by squeezing the regular one.
inline constexpr int kNarrowWidthPercent = 82;

// A control on the window and its rectangle: its design rectangle, or for a label the
// rectangle the view measured for its text at its design place.
struct FitItem {
  const Control* control = nullptr;
  Rect rect;
};

// The window the texts are fitted on.
struct FitWindow {
  int width = 0;                                   // its client area's width
  std::vector<FitItem> items;                      // every control the view shows
  std::vector<std::vector<const Control*>> alike;  // Window::AlikeGroups()
};

// Where a control goes and the face it draws its text with.
struct FittedControl {
  const Control* control = nullptr;
  Rect place;
  Font face;
  friend bool operator==(const FittedControl&, const FittedControl&) = default;
};

// The width, in design pixels, `control` needs to show its whole text (every item, for a
// box with a list) drawn in `face`, its frame and box or arrow included. Supplied by the
// view, which measures with its toolkit.
using MeasureText = std::function<int(const Control& control, const Font& face)>;

// The faces a text tries in turn, `font` first (see above).
[[nodiscard]] std::vector<Font> FacesToTry(const Font& font);

// Every control's place and face, in the order of `window.items`.
[[nodiscard]] std::vector<FittedControl> FitTexts(const FitWindow& window,
                                                  const MeasureText& measure);

// The places and faces of `control` and of the controls drawn alike with it: what a
// change of its text or font changes.
[[nodiscard]] std::vector<FittedControl> FitTextsOf(const FitWindow& window, const Control& control,
                                                    const MeasureText& measure);

// Whether a control that moved from `before` to `after` changes the room of the others:
// that room depends only on where controls start and on the rows they take.
[[nodiscard]] bool ChangesRoomOfOthers(const Rect& before, const Rect& after);

}  // namespace kb::controls
