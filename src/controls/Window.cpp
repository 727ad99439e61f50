#include "controls/Window.h"

namespace kb::controls {

Window::Window(std::string name, Rect bounds, Beeper& beeper)
    : Control(std::move(name), bounds), beeper_(beeper) {}

void Window::SetCaption(std::string caption) {
  if (caption == caption_) return;
  caption_ = std::move(caption);
  Notify(Property::Caption);
}

void Window::SetFontCharset(int charset) {
  if (charset == fontCharset_) return;
  fontCharset_ = charset;
  Notify(Property::Font);
}

Control* Window::FindControl(std::string_view name) const {
  for (Control* control : controls_)
    if (control->Name() == name) return control;
  return nullptr;
}

void Window::ForgetViews() {
  ForgetObservers();
  for (Control* control : controls_) control->ForgetObservers();
}

void Window::SetShown(bool shown) {
  if (shown == shown_) return;
  shown_ = shown;
  Notify(Property::Visible);
}

void Window::SetFocus(Control* control) {
  if (control == focus_) return;
  focus_ = control;
  focusRequested_ = false;
  Notify(Property::Focus);
}

void Window::RequestFocus(Control* control) {
  SetFocus(control);
  focusRequested_ = control != nullptr;
  Notify(Property::FocusRequest);
}

}  // namespace kb::controls
