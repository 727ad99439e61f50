#pragma once
// Texts that fit their controls. The window keeps its design size and every control
// its design place; the fonts (WidgetStyle) are chosen so that nearly every text of
// the three languages fits its design width. Where one still does not, its control
// grows to the right into the free space beside it, never over another control nor
// past the window's edge, and never shrinks below its design width; where even that
// is not enough, it shows its text in the narrow face of its font.

#include <QFont>
#include <QRect>

class QWidget;

namespace kb::gui {

// The width `widget` needs to show its whole text (every item, for a combo box)
// with its font and style; 0 for a widget without a text of its own.
[[nodiscard]] int WidthForText(const QWidget& widget);

// The x coordinate up to which a control placed at `design` may grow: just before
// the nearest sibling that starts right of its left edge and shares rows with it,
// else just before the window's right edge.
[[nodiscard]] int FreeRightEdge(const QWidget& widget, const QRect& design);

// Gives `widget` its design place and height, the width its text needs as far as
// the free space allows, and `font`, or its narrow face where the text would not
// fit otherwise.
void FitToText(QWidget& widget, const QRect& design, const QFont& font);

}  // namespace kb::gui
