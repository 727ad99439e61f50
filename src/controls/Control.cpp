#include "controls/Control.h"

namespace kb::controls {

Control::Control(std::string name, Rect bounds) : name_(std::move(name)), bounds_(bounds) {}

void Control::SetBounds(Rect bounds) {
  if (bounds == bounds_) return;
  bounds_ = bounds;
  Notify(Property::Bounds);
}

void Control::SetEnabled(bool enabled) {
  if (enabled == enabled_) return;
  enabled_ = enabled;
  Notify(Property::Enabled);
}

void Control::SetHint(std::string hint) {
  if (hint == hint_) return;
  hint_ = std::move(hint);
  ComposeHint();
}

void Control::SetHintDetail(std::string detail) {
  if (detail == hintDetail_) return;
  hintDetail_ = std::move(detail);
  ComposeHint();
}

void Control::ComposeHint() {
  std::string shown = hintDetail_.empty() ? hint_
                      : hint_.empty()     ? hintDetail_
                                          : hint_ + '\n' + hintDetail_;
  if (shown == shownHint_) return;
  shownHint_ = std::move(shown);
  Notify(Property::Hint);
}

void Control::SetTabStop(bool tabStop) {
  if (tabStop == tabStop_) return;
  tabStop_ = tabStop;
  Notify(Property::TabStop);
}

void Control::SetFont(Font font) {
  if (font == font_) return;
  font_ = std::move(font);
  Notify(Property::Font);
}

void Control::SetTag(int tag) {
  if (tag == tag_) return;
  tag_ = tag;
  Notify(Property::Tag);
}

void Control::SetColor(Color color) {
  if (color == color_) return;
  color_ = color;
  Notify(Property::Color);
}

void Control::Notify(Property property) const {
  // Copy first: an observer may add another observer while it runs.
  const auto observers = observers_;
  for (const auto& observer : observers) observer(*this, property);
}

}  // namespace kb::controls
