#pragma once
// Sets the caption of whichever kind of control has one (labels, panels, check
// boxes, buttons, radio groups); controls without a caption are left alone.

#include <string>

#include "controls/Control.h"

namespace kb::controls {

void SetCaption(Control& control, std::string caption);

}  // namespace kb::controls
