#include "store/window/CardPaging.h"

#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/CardDisplay.h"
#include "card/window/KeyFields.h"
#include "card/window/StampPanels.h"
#include "card/window/WordField.h"
#include "store/Workfile.h"
#include "store/window/EntryFields.h"

namespace kb::store {
namespace {

SerialNumber EntrySerial(const app::TKbrn& kbrn) {
  return {card::ReadWordField(kbrn.Ens0), card::ReadWordField(kbrn.Ens1)};
}

}  // namespace

void UpdateNavigation(app::TKbrn& kbrn) {
  const int mode = kbrn.RGem.ItemIndex();
  if (mode != app::kModeManualEntry && mode != app::kModeModifyCard) {
    const SerialNumber serial = EntrySerial(kbrn);
    FindPosition(kbrn.Workfile, serial.ser0, serial.ser1);
  }
  app::ApplyNavigationRule(kbrn);
}

void ShowCard(app::TKbrn& kbrn, int p) {
  const bool isCard = p >= 1 && p <= kbrn.Workfile.CardCount;
  if (isCard) {
    card::ShowCardImage(kbrn, kbrn.Workfile.Slot(p));
  } else {
    ClearEntryFields(kbrn);
    card::GenerateKeys(kbrn);
    card::TakeStamp(kbrn);
  }
  if (!isCard || CardIsBlank(kbrn)) {
    ZeroTransportCode(kbrn);
  } else {
    const card::CardImage& image = kbrn.Workfile.Slot(p);
    kbrn.Eot0.SetText(card::FormatWordText(image[card::word::Transport0]));
    kbrn.Eot1.SetText(card::FormatWordText(image[card::word::Transport1]));
  }
  card::ShowStamp(kbrn, kbrn.Clan.ItemIndex());
}

void ShowCardBySerial(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  Workfile& workfile = kbrn.Workfile;
  if (workfile.CardCount == 0) {
    ClearEntryFields(kbrn);
    return;
  }
  if (!FindCard(workfile, ser0, ser1)) workfile.CurrentPosition = 1;
  ShowCard(kbrn, workfile.CurrentPosition);
}

void SearchCard(app::TKbrn& kbrn) {
  Workfile& workfile = kbrn.Workfile;
  const SerialNumber serial = EntrySerial(kbrn);
  FindPosition(workfile, serial.ser0, serial.ser1);
  if (!FindCard(workfile, serial.ser0, serial.ser1)) {
    kbrn.Beep();
    if (workfile.CurrentPosition > 1) --workfile.CurrentPosition;
  }
  ShowCard(kbrn, workfile.CurrentPosition);
  kbrn.RGem.SetItemIndex(app::kModeInputFromFile);
  UpdateNavigation(kbrn);
}

}  // namespace kb::store
