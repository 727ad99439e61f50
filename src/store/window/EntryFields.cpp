#include "store/window/EntryFields.h"

#include "app/HcsMain.h"
#include "card/WordText.h"
#include "card/window/Ser0Twin.h"
#include "card/window/WordField.h"
#include "store/Workfile.h"

namespace kb::store {

void ClearEntryFields(app::TKbrn& kbrn) {
  kbrn.Edsc.SetText("0000");
  kbrn.Encw.SetText("000X");
  kbrn.Ens0.SetText(kbrn.CBsn.Checked() ? "000X" : "0000");
  card::RefreshDecimalSer0(kbrn);
  for (controls::Edit* field :
       {&kbrn.Ens1, &kbrn.Ehop, &kbrn.Eres, &kbrn.Enu0, &kbrn.Enu1, &kbrn.Enu2, &kbrn.Enu3})
    field->SetText("0000");
}

void CopyCardToEntryFields(app::TKbrn& kbrn) {
  kbrn.Encw.SetText(card::WithXMarker(kbrn.Eocw.Text()));
  card::ShowSer0(kbrn, kbrn.Eos0.Text());
  kbrn.Ens1.SetText(kbrn.Eos1.Text());
  kbrn.Enu0.SetText(kbrn.Eou0.Text());
  kbrn.Enu1.SetText(kbrn.Eou1.Text());
  kbrn.Enu2.SetText(kbrn.Eou2.Text());
  kbrn.Enu3.SetText(kbrn.Eou3.Text());
}

bool CardIsBlank(const app::TKbrn& kbrn) {
  if (card::ReadWordField(kbrn.Eocw) > 0x000F) return false;
  for (const controls::Edit* field :
       {&kbrn.Eos0, &kbrn.Eos1, &kbrn.Eou0, &kbrn.Eou1, &kbrn.Eou2, &kbrn.Eou3})
    if (card::ReadWordField(*field) != 0) return false;
  return true;
}

void TakeTransportCode(app::TKbrn& kbrn, std::uint16_t ser0, std::uint16_t ser1) {
  if (CardIsBlank(kbrn))
    ZeroTransportCode(kbrn);
  else if (FindCard(kbrn.Workfile, ser0, ser1))
    TransportCodeFromKey2(kbrn);
}

void ZeroTransportCode(app::TKbrn& kbrn) {
  kbrn.Eot0.SetText("0000");
  kbrn.Eot1.SetText("0000");
}

void TransportCodeFromKey2(app::TKbrn& kbrn) {
  kbrn.Eot0.SetText(kbrn.Ek22.Text());
  kbrn.Eot1.SetText(kbrn.Ek23.Text());
}

}  // namespace kb::store
