#include "app/ControlRules.h"

#include <initializer_list>

#include "app/HcsMain.h"
#include "store/window/CardPaging.h"
#include "store/window/WorkfileControls.h"
#include "texts/FixedTexts.h"

namespace kb::app {
namespace {

using ControlList = std::initializer_list<controls::Control*>;

void EnableAll(ControlList controls, bool enabled) {
  for (controls::Control* control : controls) control->SetEnabled(enabled);
}

}  // namespace

void ApplyDesignRule(TKbrn& kbrn) {
  EnableAll({&kbrn.Bprg, &kbrn.Bdel, &kbrn.Bsrc, &kbrn.CBsn, &kbrn.Clan, &kbrn.Cmc1, &kbrn.Ckg1,
             &kbrn.Cmc2, &kbrn.Ckg2, &kbrn.Encw, &kbrn.Edsc, &kbrn.Ehop, &kbrn.Eres},
            false);
  for (Edit* field : kbrn.CurrentDataFields()) field->SetEnabled(false);
}

void ApplyDesignRule(controls::Edit& wordField) { wordField.SetEnabled(false); }

void ApplyKeyWordRule(TKbrn& kbrn, card::KeyList list) {
  const ComboBox& method = list == card::KeyList::Key1 ? kbrn.Ckg1 : kbrn.Ckg2;
  const bool enabled =
      kbrn.RGem.ItemIndex() == kModeManualEntry && method.ItemIndex() == kMethodSimple;
  for (Edit* field : kbrn.KeyFields(list)) field->SetEnabled(enabled);
}

void ApplyModifyAllDataRule(TKbrn& kbrn) {
  // Unticking fires CBmaClick, which runs this rule once more with the same outcome.
  if (kbrn.RGem.ItemIndex() == kModeInputFromFile) kbrn.CBma.SetChecked(false);
  EnableAll({&kbrn.Edsc, &kbrn.Encw, &kbrn.Ehop, &kbrn.Eot0, &kbrn.Eot1, &kbrn.Cmc1, &kbrn.Ckg1,
             &kbrn.Cmc2, &kbrn.Ckg2, &kbrn.Cpsp, &kbrn.Clan, &kbrn.CBsn},
            kbrn.CBma.Checked());
}

void ApplyModeRule(TKbrn& kbrn) {
  const int mode = kbrn.RGem.ItemIndex();
  const bool fromFile = mode == kModeInputFromFile;
  ApplyKeyWordRule(kbrn, card::KeyList::Key1);
  ApplyKeyWordRule(kbrn, card::KeyList::Key2);
  EnableAll({&kbrn.Ens0, &kbrn.Ens1, &kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3, &kbrn.Sdsn},
            !fromFile);
  for (Edit* field : kbrn.CurrentDataFields()) field->SetEnabled(false);
  kbrn.Eres.SetEnabled(false);
  kbrn.CBma.SetEnabled(!fromFile);
  // In Input from File the paging follows the card in the entry fields.
  if (fromFile)
    store::UpdateNavigation(kbrn);
  else
    ApplyNavigationLockRule(kbrn);
  kbrn.Bdel.SetEnabled(true);
  kbrn.Bprg.SetTag(mode == kModeModifyCard ? kRoleModify : kRoleProgram);

  ApplyModifyAllDataRule(kbrn);
  ShowProgramCaption(kbrn);
}

void ApplyErrorRule(TKbrn& kbrn) {
  kbrn.Bprg.SetTag(kRoleRestart);
  ShowProgramCaption(kbrn);
  kbrn.Bprg.SetEnabled(true);
  kbrn.Cpsp.SetEnabled(true);
  kbrn.Bdel.SetEnabled(false);
}

void ApplyNavigationRule(TKbrn& kbrn) {
  const int mode = kbrn.RGem.ItemIndex();
  if (mode == kModeManualEntry || mode == kModeModifyCard) {
    ApplyNavigationLockRule(kbrn);
    return;
  }
  EnableAll({&kbrn.Bfst, &kbrn.Bnxt, &kbrn.Bprr, &kbrn.Blst, &kbrn.Ccdf}, true);
  kbrn.Bsrc.SetEnabled(false);
  const int position = kbrn.Workfile.CurrentPosition;
  if (position < 2) EnableAll({&kbrn.Bfst, &kbrn.Bprr}, false);
  if (position == 0 || position >= kbrn.Workfile.CardCount)
    EnableAll({&kbrn.Bnxt, &kbrn.Blst}, false);
}

void ApplyNavigationLockRule(TKbrn& kbrn) {
  EnableAll({&kbrn.Bfst, &kbrn.Bnxt, &kbrn.Bprr, &kbrn.Blst, &kbrn.Bopn, &kbrn.Ccdf}, false);
  kbrn.Bsrc.SetEnabled(true);
  // A box that cannot be used must not show a name that was never opened.
  store::ShowOpenWorkfileInBox(kbrn);
}

void ApplyWorkfileChosenRule(TKbrn& kbrn) {
  if (kbrn.Workfile.OpenName != kbrn.Workfile.SelectedName) kbrn.Bopn.SetEnabled(true);
}

void ApplyWorkfileOpenedRule(TKbrn& kbrn) { kbrn.Bopn.SetEnabled(false); }

void ApplyCardPresenceRule(TKbrn& kbrn) {
  const bool present = kbrn.Run.SlotStatus == programmer::CardStatus::Present;
  EnableAll({&kbrn.Bprg, &kbrn.Bdel}, present);
}

void ApplyRequestTakenRule(TKbrn& kbrn) {
  kbrn.Bdel.SetEnabled(false);
  kbrn.Bprg.SetEnabled(false);
}

void ApplyCardReadRule(TKbrn& kbrn) {
  ApplyModeRule(kbrn);
  kbrn.Bprg.SetEnabled(true);
}

void ShowProgramCaption(TKbrn& kbrn) {
  kbrn.Bprg.SetCaption(std::string(texts::ProgramButtonCaption(kbrn.Bprg.Tag())));
}

}  // namespace kb::app
