#pragma once
// Turns the model's fonts and colours into Qt fonts and palettes.

#include <QFont>
#include <QWidget>

#include "controls/Control.h"

namespace kb::gui {

[[nodiscard]] QFont ToQFont(const controls::Font& font);
void ApplyControlStyle(QWidget* widget, const controls::Control& control);
void ApplyWindowStyle(QWidget* window, const controls::Control& model);

}  // namespace kb::gui
