#pragma once
// Turns the model's fonts and colours into Qt fonts and palettes.

#include <QFont>
#include <QWidget>

#include "controls/Control.h"

namespace kb::gui {

// The faces the window draws with, all from the fonts-liberation package: the
// design's sans serif and "Courier", and the narrow face the text fit may choose.
inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kNarrowSansFamily = "Liberation Sans Narrow";
inline constexpr const char* kMonoFamily = "Liberation Mono";

// The face for a model font. A narrow face is Liberation Sans Narrow; the monospaced
// family has no narrow face and keeps its own.
[[nodiscard]] QFont ToQFont(const controls::Font& font);
// The control's design font and its colours.
void ApplyControlStyle(QWidget* widget, const controls::Control& control);
// Only its colours: the font is the text fit's.
void ApplyControlPalette(QWidget* widget, const controls::Control& control);
void ApplyWindowStyle(QWidget* window, const controls::Control& model);

}  // namespace kb::gui
