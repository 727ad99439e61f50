#include "controls/Caption.h"

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "controls/Window.h"

namespace kb::controls {

void SetCaption(Control& control, std::string caption) {
  if (auto* captioned = dynamic_cast<Captioned*>(&control))
    captioned->SetCaption(std::move(caption));
  else if (auto* check = dynamic_cast<CheckBox*>(&control))
    check->SetCaption(std::move(caption));
  else if (auto* button = dynamic_cast<Button*>(&control))
    button->SetCaption(std::move(caption));
  else if (auto* radio = dynamic_cast<RadioGroup*>(&control))
    radio->SetCaption(std::move(caption));
  else if (auto* window = dynamic_cast<Window*>(&control))
    window->SetCaption(std::move(caption));
}

}  // namespace kb::controls
