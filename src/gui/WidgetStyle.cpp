#include "gui/WidgetStyle.h"

#include <QPalette>

namespace kb::gui {
namespace {

QPalette::ColorRole RoleOf(controls::Color color) {
  switch (color) {
    case controls::Color::Window: return QPalette::Base;
    case controls::Color::Black:
    case controls::Color::Red:
    case controls::Color::WindowText: return QPalette::WindowText;
    case controls::Color::ButtonFace: break;
  }
  return QPalette::Button;
}

}  // namespace

QFont ToQFont(const controls::Font& font) {
  // The design's faces are Windows fonts. Liberation Mono has the widths of
  // Courier New; Liberation Sans is narrower than DejaVu Sans, which fontconfig
  // would pick, and close to the widths the window was laid out with. Both come
  // with the fonts-liberation package.
  QFont q;
  if (font.family == "Courier") {
    q.setFamily(kMonoFamily);
    q.setStyleHint(QFont::TypeWriter);
    q.setFixedPitch(true);
  } else {
    q.setFamily(font.narrow ? kNarrowSansFamily : kSansFamily);
    q.setStyleHint(QFont::SansSerif);
  }
  if (font.unit == controls::FontSizeUnit::Pixels)
    q.setPixelSize(font.size);
  else
    q.setPointSize(font.size);
  q.setBold(font.bold);
  return q;
}

void ApplyControlStyle(QWidget* widget, const controls::Control& control) {
  widget->setFont(ToQFont(control.GetFont()));
  ApplyControlPalette(widget, control);
}

void ApplyControlPalette(QWidget* widget, const controls::Control& control) {
  QPalette palette = widget->palette();
  // Set in every colour group: the CURRENT DATA fields are disabled, and a marked one
  // must still read red.
  if (control.GetFont().color == controls::Color::Black ||
      control.GetFont().color == controls::Color::Red) {
    const QColor text = control.GetFont().color == controls::Color::Red ? Qt::red : Qt::black;
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::WindowText, text);
  }
  if (control.GetColor() == controls::Color::Window)
    palette.setColor(QPalette::Window, palette.color(RoleOf(controls::Color::Window)));
  widget->setPalette(palette);
}

void ApplyWindowStyle(QWidget* window, const controls::Control& model) {
  QPalette palette = window->palette();
  palette.setColor(QPalette::Window, palette.color(RoleOf(model.GetColor())));
  window->setPalette(palette);
  window->setAutoFillBackground(true);
}

}  // namespace kb::gui
