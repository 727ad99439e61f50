#include "app/ControlRules.h"

#include "app/HcsMain.h"

namespace kb::app {

void ApplyKeyWordRule(TKbrn& kbrn, card::KeyList list) {
  const bool key1 = list == card::KeyList::Key1;
  const ComboBox& method = key1 ? kbrn.Ckg1 : kbrn.Ckg2;
  const bool enabled = kbrn.RGem.ItemIndex() == kModeManualEntry && method.ItemIndex() == kMethodSimple;
  for (Edit* field : key1 ? std::array{&kbrn.Ek10, &kbrn.Ek11, &kbrn.Ek12, &kbrn.Ek13}
                          : std::array{&kbrn.Ek20, &kbrn.Ek21, &kbrn.Ek22, &kbrn.Ek23})
    field->SetEnabled(enabled);
}

}  // namespace kb::app
