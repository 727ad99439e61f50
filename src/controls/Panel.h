#pragma once
// A panel or a label: a caption shown at a place. Panels have a frame and the
// window colour; labels sit on the form.

#include <string>

#include "controls/Control.h"

namespace kb::controls {

class Captioned : public Control {
 public:
  using Control::Control;
  [[nodiscard]] const std::string& Caption() const { return caption_; }
  void SetCaption(std::string caption) {
    if (caption == caption_) return;
    caption_ = std::move(caption);
    Notify(Property::Caption);
  }

 private:
  std::string caption_;
};

class Panel final : public Captioned {
 public:
  using Captioned::Captioned;
};

class Label final : public Captioned {
 public:
  using Captioned::Captioned;
};

// A framed box with a caption on its edge, around the controls placed inside its bounds.
class GroupBox final : public Captioned {
 public:
  using Captioned::Captioned;
};

}  // namespace kb::controls
