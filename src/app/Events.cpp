// Connects the controls' events to the window's handlers, and the handlers that
// belong to no other room.
#include "app/ControlRules.h"
#include "app/HcsMain.h"
#include "card/window/KeyFields.h"
#include "card/window/Ser0Twin.h"
#include "card/window/StampPanels.h"
#include "card/window/WordFieldKeys.h"
#include "texts/window/MessagePanel.h"
#include "texts/window/WindowTexts.h"

namespace kb::app {

void TKbrn::WireEvents() {
  // Word entry: every DATA TO PROGRAM field sees its keys first.
  for (Edit* field : {&Edsc, &Encw, &Ens1, &Enu0, &Enu1, &Enu2, &Enu3, &Ehop, &Eres, &Eot0, &Eot1})
    field->OnKeyPress = [field](char& key) { key = card::EnterWordKey(*field, key); };
  Ens0.OnKeyPress = [this](char& key) { key = card::EnterSer0Key(*this, key); };
  for (card::KeyList list : {card::KeyList::Key1, card::KeyList::Key2}) {
    const auto fields = KeyFields(list);
    for (int row = 0; row < 4; ++row) {
      fields[static_cast<std::size_t>(row)]->OnKeyPress = [this, list, row](char& key) {
        key = card::EnterKeyWordKey(*this, list, row, key);
      };
    }
  }
  Ens0.OnChange = [this] { Ens0Change(); };
  Ens1.OnChange = [this] { Ens1Change(); };

  Sdsn.OnChange = [this] { card::Ser0FromDecimal(*this); };
  Sdsn.OnKeyPress = [this](char&) { SuppressSer0Write = false; };
  Sdsn.OnClick = [this] { SuppressSer0Write = false; };
  Sdsn.AcceptsValue = [this](int value) { return card::DecimalSer0Takes(*this, value); };
  CBsn.OnClick = [this] { card::Ser0CheckToggled(*this); };

  Cmc1.OnChange = [this] { Ckg1Change(); };
  Ckg1.OnChange = [this] { Ckg1Change(); };
  Cmc2.OnChange = [this] { Ckg2Change(); };
  Ckg2.OnChange = [this] { Ckg2Change(); };
  Clan.OnChange = [this] { ClanChange(); };

  RGem.OnClick = [this] { RGemClick(); };
  CBma.OnClick = [this] { CBmaClick(); };
  Bprg.OnClick = [this] { BprgClick(); };
  Bdel.OnClick = [this] { BdelClick(); };
  Bext.OnClick = [this] { BextClick(); };
  Cpsp.OnChange = [this] { CpspChange(); };
  Tsht.OnTimer = [this] { TshtTimer(); };
  Ccdf.OnChange = [this] { CcdfChange(); };
  Bopn.OnClick = [this] { BopnClick(); };
  Bfst.OnClick = [this] { BfstClick(); };
  Bprr.OnClick = [this] { BprrClick(); };
  Bnxt.OnClick = [this] { BnxtClick(); };
  Blst.OnClick = [this] { BlstClick(); };
  Bsrc.OnClick = [this] { BsrcClick(); };
}

void TKbrn::ClanChange() {
  ShowTitle();
  texts::ApplyInterfaceTexts(*this);
  ShowProgramCaption(*this);
  card::ShowStamp(*this, Clan.ItemIndex());
  card::ShowKeyCheckHints(*this);
}

void TKbrn::Ckg1Change() { card::GenerateKey1(*this); }

void TKbrn::Ckg2Change() { card::GenerateKey2(*this); }

// A new serial number gives new keys for the methods that depend on it.
void TKbrn::Ens0Change() { card::GenerateKeysOfSerial(*this); }

void TKbrn::Ens1Change() { Ens0Change(); }

}  // namespace kb::app
