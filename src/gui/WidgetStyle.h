#pragma once
// Turns the model's fonts and colours into Qt fonts and palettes.

#include <QFont>
#include <QWidget>

#include "controls/Control.h"

namespace kb::gui {

// The faces the window draws with, all from the fonts-liberation package: the
// design's sans serif and "Courier", and the narrow face for texts that need it.
inline constexpr const char* kSansFamily = "Liberation Sans";
inline constexpr const char* kNarrowSansFamily = "Liberation Sans Narrow";
inline constexpr const char* kMonoFamily = "Liberation Mono";

[[nodiscard]] QFont ToQFont(const controls::Font& font);
void ApplyControlStyle(QWidget* widget, const controls::Control& control);
void ApplyWindowStyle(QWidget* window, const controls::Control& model);

}  // namespace kb::gui
