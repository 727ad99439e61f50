#include "app/StartFocus.h"

#include <vector>

#include "app/ControlRules.h"
#include "app/HcsMain.h"

namespace kb::app {

namespace {

std::vector<controls::Control*> Candidates(TKbrn& kbrn) {
  if (kbrn.RGem.ItemIndex() != kModeInputFromFile) return {&kbrn.Ens0};
  // Once the run has set up the entry column for its first card, a workfile of one
  // card or none leaves every paging button disabled: the workfile box then takes it.
  if (kbrn.Run.FirstCard) return {&kbrn.Bfst, &kbrn.Bprr, &kbrn.Bnxt, &kbrn.Blst, &kbrn.Ccdf};
  return {&kbrn.Bfst, &kbrn.Bprr, &kbrn.Bnxt, &kbrn.Blst};
}

}  // namespace

controls::Control* PlaceStartFocus(TKbrn& kbrn) {
  if (kbrn.Focus() != nullptr) return kbrn.Focus();
  for (controls::Control* control : Candidates(kbrn)) {
    if (control->Enabled()) {
      kbrn.RequestFocus(control);
      return control;
    }
  }
  return nullptr;
}

}  // namespace kb::app
