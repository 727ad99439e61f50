#include "texts/window/WindowTexts.h"

#include "app/HcsMain.h"
#include "controls/Caption.h"
#include "texts/InterfaceTexts.h"
#include "texts/window/MessagePanel.h"

namespace kb::texts {

void ApplyInterfaceTexts(app::TKbrn& kbrn) {
  const Language language = CurrentLanguage(kbrn);
  for (const InterfaceText& entry : InterfaceTexts()) {
    controls::Control* control = kbrn.FindControl(entry.control);
    if (control == nullptr) continue;
    std::string text(entry.In(language));
    switch (entry.kind) {
      case TextKind::Caption: controls::SetCaption(*control, std::move(text)); break;
      case TextKind::Hint:
        // The panel's hint keeps the detail of the last message in any language.
        if (control == &kbrn.Pmsg && !PanelDetail(kbrn).empty()) break;
        control->SetHint(std::move(text));
        break;
      case TextKind::RadioItem:
        if (auto* radio = dynamic_cast<controls::RadioGroup*>(control))
          radio->SetItemText(entry.item, std::move(text));
        break;
      case TextKind::ComboItem: break;  // combo items are the same in every language
    }
  }
}

}  // namespace kb::texts
