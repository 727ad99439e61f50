#pragma once
// Measures texts for the window model's text fit (controls/TextFit): the width a widget
// needs to show its whole text with a font, by the widget's style. Where each control
// goes and which face it draws with is the model's answer (WindowMirror places it).

#include <QFont>

class QWidget;

namespace kb::gui {

// The width `widget` needs to show its whole text (every item, for a combo box)
// with its font and style; 0 for a widget without a text of its own.
[[nodiscard]] int WidthForText(const QWidget& widget);

// The same drawn in `font`, which the widget takes for it.
[[nodiscard]] int WidthForText(QWidget& widget, const QFont& font);

}  // namespace kb::gui
