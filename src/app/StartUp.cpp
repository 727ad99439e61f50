#include "app/StartUp.h"

#include "app/HcsMain.h"
#include "card/StampDisplay.h"
#include "texts/MessagePanel.h"

namespace kb::app {

void RunStartUp(TKbrn& kbrn) {
  // East European character set, so that the Hungarian letters show.
  kbrn.SetFontCharset(238);
  for (Edit* field : kbrn.WordFields()) StyleWordField(*field);
  kbrn.Run.FirstCard = false;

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
