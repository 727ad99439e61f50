#include "app/StartUp.h"

#include "app/HcsMain.h"
#include "card/window/StampPanels.h"
#include "store/window/SettingsControls.h"
#include "store/window/WorkfileControls.h"
#include "texts/window/MessagePanel.h"
#include "texts/window/WindowTexts.h"

namespace kb::app {

void RunStartUp(TKbrn& kbrn) {
  // East European character set, so that the Hungarian letters show.
  kbrn.SetFontCharset(238);
  for (Edit* field : kbrn.WordFields()) StyleWordField(*field);
  kbrn.Run.FirstCard = false;

  // The workfiles, then the stored choices (which may name another workfile), that
  // workfile opened, and only then the choices put into the controls.
  store::ListWorkfiles(kbrn);
  store::LoadSettings(kbrn);
  store::OpenSelectedWorkfile(kbrn);
  store::ApplySettings(kbrn);

  // The user words are not kept in the settings: every start shows zeros.
  for (Edit* field : {&kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3}) field->SetText("0000");

  kbrn.ShowTitle();
  texts::ApplyInterfaceTexts(kbrn);
  card::TakeStamp(kbrn);
  card::ShowStamp(kbrn, kbrn.Clan.ItemIndex());

  // The first tick of Tsht starts the programming run.
  kbrn.Tsht.SetInterval(100);
  kbrn.Run.State = 100;
}

}  // namespace kb::app
