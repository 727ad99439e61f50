// The handlers of the workfile row of the window: the workfile box and its open
// button, the four paging buttons and the search.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/window/WordField.h"
#include "programmer/window/Station.h"
#include "store/WorkfileName.h"
#include "store/window/CardPaging.h"
#include "store/window/WorkfileControls.h"
#include "texts/Language.h"
#include "texts/StorageNotices.h"
#include "texts/window/MessagePanel.h"

namespace kb::app {

void TKbrn::CcdfChange() {
  Workfile.SelectedName = store::CutWorkfileName(Ccdf.Text());
  ApplyWorkfileChosenRule(*this);
}

void TKbrn::BopnClick() {
  const texts::Language language = texts::CurrentLanguage(*this);
  if (!store::IsValidWorkfileName(Workfile.SelectedName)) {
    texts::ShowProblem(
        *this, texts::StorageNoticeText(texts::StorageNotice::NameRefused, language),
        texts::HintText(texts::HintSentence::NameRule, language, Workfile.SelectedName));
    return;
  }
  // Cards only in memory must reach their workfile before another one replaces it.
  if (!store::SaveUnsavedCards(*this)) return;
  store::OpenSelectedWorkfile(*this);
  programmer::ReportUnfinishedAction(*this);
  store::UpdateNavigation(*this);
  store::ShowCardBySerial(*this, card::ReadWordField(Ens0), card::ReadWordField(Ens1));
  // Before the first card the run does this itself.
  if (Run.FirstCard) programmer::ResumeSerial(*this);
}

void TKbrn::BfstClick() {
  Workfile.CurrentPosition = 1;
  store::ShowCard(*this, 1);
  store::UpdateNavigation(*this);
}

void TKbrn::BprrClick() {
  Workfile.CurrentPosition -= 1;
  store::ShowCard(*this, Workfile.CurrentPosition);
  store::UpdateNavigation(*this);
}

void TKbrn::BnxtClick() {
  Workfile.CurrentPosition += 1;
  store::ShowCard(*this, Workfile.CurrentPosition);
  store::UpdateNavigation(*this);
}

void TKbrn::BlstClick() {
  Workfile.CurrentPosition = Workfile.CardCount;
  store::ShowCard(*this, Workfile.CurrentPosition);
  store::UpdateNavigation(*this);
}

void TKbrn::BsrcClick() { store::SearchCard(*this); }

}  // namespace kb::app
