#include "app/ControlRules.h"

#include "app/HcsMain.h"
#include "store/ActionButtons.h"
#include "store/EntryFields.h"
#include "store/Navigation.h"

namespace kb::app {

void ApplyKeyWordRule(TKbrn& kbrn, card::KeyList list) {
  const ComboBox& method = list == card::KeyList::Key1 ? kbrn.Ckg1 : kbrn.Ckg2;
  const bool enabled =
      kbrn.RGem.ItemIndex() == kModeManualEntry && method.ItemIndex() == kMethodSimple;
  for (Edit* field : kbrn.KeyFields(list)) field->SetEnabled(enabled);
}

void ApplyModifyAllDataRule(TKbrn& kbrn) {
  // Unticking fires CBmaClick, which runs this rule once more with the same outcome.
  if (kbrn.RGem.ItemIndex() == kModeInputFromFile) kbrn.CBma.SetChecked(false);
  const bool unlocked = kbrn.CBma.Checked();
  for (controls::Control* control : std::initializer_list<controls::Control*>{
           &kbrn.Edsc, &kbrn.Encw, &kbrn.Ehop, &kbrn.Eot0, &kbrn.Eot1, &kbrn.Cmc1, &kbrn.Ckg1,
           &kbrn.Cmc2, &kbrn.Ckg2, &kbrn.Cpsp, &kbrn.Clan, &kbrn.CBsn})
    control->SetEnabled(unlocked);
}

void ApplyModeRule(TKbrn& kbrn) {
  const int mode = kbrn.RGem.ItemIndex();
  const bool fromFile = mode == kModeInputFromFile;
  ApplyKeyWordRule(kbrn, card::KeyList::Key1);
  ApplyKeyWordRule(kbrn, card::KeyList::Key2);
  for (controls::Control* control : std::initializer_list<controls::Control*>{
           &kbrn.Ens0, &kbrn.Ens1, &kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3, &kbrn.Sdsn})
    control->SetEnabled(!fromFile);
  for (Edit* field : kbrn.CurrentDataFields()) field->SetEnabled(false);
  kbrn.Eres.SetEnabled(false);
  kbrn.CBma.SetEnabled(!fromFile);
  if (fromFile)
    store::UpdateNavigation(kbrn);
  else
    store::NavigationOff(kbrn);
  kbrn.Bdel.SetEnabled(true);
  kbrn.Bprg.SetTag(mode == kModeModifyCard ? store::kRoleModify : store::kRoleProgram);

  ApplyModifyAllDataRule(kbrn);
  store::ShowProgramCaption(kbrn);
}

void ApplyErrorRule(TKbrn& kbrn) {
  kbrn.Bprg.SetTag(store::kRoleRestart);
  store::ShowProgramCaption(kbrn);
  kbrn.Bprg.SetEnabled(true);
  kbrn.Cpsp.SetEnabled(true);
  kbrn.Bdel.SetEnabled(false);
}

}  // namespace kb::app
