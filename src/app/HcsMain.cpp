#include "app/HcsMain.h"

#include "app/StartUp.h"

namespace kb::app {
namespace {

controls::Font BoldPixels(int pixels) {
  return {.family = "MS Sans Serif",
          .size = pixels,
          .unit = controls::FontSizeUnit::Pixels,
          .bold = true,
          .color = controls::Color::WindowText};
}

}  // namespace

TKbrn::TKbrn(Host host)
    : Window("Kbrn", {219, 209, 638, 454}, host.beeper), host_(std::move(host)) {
  CreateControls();
  WireEvents();
  RunStartUp(*this);
}

void TKbrn::CreateControls() {
  SetCaption("  ZORVAN HCS410 PROGRAMMER");
  SetColor(controls::Color::ButtonFace);
  SetShowHint(true);

  for (Edit* field : WordFields()) Place(*field);

  const auto comboFont = BoldPixels(13);
  for (ComboBox* box : {&Cpsp, &Clan, &Cmc1, &Ckg1, &Cmc2, &Ckg2, &Ccdf}) {
    Place(*box);
    box->SetFont(comboFont);
  }
  Cpsp.SetItems({"COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"});
  Clan.SetItems({"English", "Magyar", "Deutsch"});
  Cmc1.SetItems({"ZORVAN1", "ManufAA1", "ManufBB1", "ManufCC1", "ManufDD1"});
  Ckg1.SetItems({"Zero Key", "Simple", "Normal", "Secure XOR", "Secure Decrypted", "User1"});
  Cmc2.SetItems({"ZORVAN2", "ManufAA2", "ManufBB2", "ManufCC2", "ManufDD2"});
  Ckg2.SetItems({"Zero Key", "Simple", "Normal", "User2"});
  Clan.SetHint("Language - Sprache - Nyelv");

  Place(Sdsn);
  Sdsn.SetLimits(0, 65534);
  Sdsn.SetMaxLength(5);
  Sdsn.SetValue(0);
  Sdsn.SetFont({.family = "Courier",
                .size = 16,
                .unit = controls::FontSizeUnit::Pixels,
                .bold = true,
                .color = controls::Color::WindowText});

  Place(CBsn).SetCaption("Auto Chk SER_0");
  Place(CBma).SetCaption("Modify All Data");
  Place(RGem).SetCaption(" ");
  RGem.SetItems({"Input from File", "Manual Entry", "Modify Card"});

  Place(Bprg).SetCaption("&PROGRAM");
  Bprg.SetFont(BoldPixels(13));
  Place(Bdel).SetCaption("&DELETE");
  Place(Bext).SetCaption("E&XIT");
  Bext.SetCancel(true);
  for (Button* button : {&Bdel, &Bext}) button->SetFont(BoldPixels(11));
  Place(Bfst).SetCaption("&FIRST");
  Place(Bprr).SetCaption("PR&IOR");
  Place(Bnxt).SetCaption("&NEXT");
  Place(Blst).SetCaption("&LAST");
  Place(Bopn).SetCaption("&OPEN");
  Place(Bsrc).SetCaption("&SEARCH");

  Place(Pmsg).SetCaption("Messages");
  Pmsg.SetFont(BoldPixels(13));
  Place(Pdat).SetCaption("Date");
  Place(Ptim).SetCaption("Time");
  Place(Pcdn).SetCaption("Cards");
  for (Panel* panel : {&Pmsg, &Pdat, &Ptim, &Pcdn}) panel->SetColor(controls::Color::Window);

  const std::pair<Label*, const char*> labels[] = {
      {&Label1, "Source for Key1"},
      {&Label2, "Source for Key2"},
      {&Label3, "0"},
      {&Label4, "1"},
      {&Label5, "2"},
      {&Label6, "3"},
      {&Label7, "0"},
      {&Label8, "1"},
      {&Label9, "2"},
      {&Label10, "3"},
      {&Label11, "Config. word"},
      {&Label12, "SER_0"},
      {&Label13, "SER_1"},
      {&Label14, "USR_0"},
      {&Label15, "USR_1"},
      {&Label16, "USR_2"},
      {&Label17, "USR_3"},
      {&Label18, "HOP Code"},
      {&Label19, "Reserved"},
      {&Label20, "Transport"},
      {&Label21, "Code"},
      {&Label22, "0"},
      {&Label23, "1"},
      {&Label24, "DATA TO PROGRAM"},
      {&Label25, "CURRENT DATA"},
      {&Label26, "Discrim. Cntr."},
      {&Label27, "Gen. Alg. for Key1"},
      {&Label28, "Gen. Alg. for Key2"},
      {&Label29, "Decimal SER_0"},
      {&Label30, "Language"},
      {&Label31, "Date"},
      {&Label32, "Time"},
      {&Label33, "Cards"},
      {&Label34, "Port"},
  };
  for (const auto& [label, caption] : labels) Place(*label).SetCaption(caption);

  Place(Tsht);

  // Only the workfile box, its open button, Modify All Data and the entry mode
  // buttons take part in the keyboard's tab order.
  for (Control* control : Controls()) control->SetTabStop(false);
  for (Control* control : std::initializer_list<Control*>{&Ccdf, &Bopn, &RGem, &CBma})
    control->SetTabStop(true);

  // Disabled at design time; start-up and the entry mode rules decide from there.
  for (Control* control :
       std::initializer_list<Control*>{&Bprg, &Bdel, &Bsrc, &CBsn, &Clan, &Cmc1, &Ckg1, &Cmc2,
                                       &Ckg2, &Encw, &Edsc, &Ehop, &Eres})
    control->SetEnabled(false);
  for (Edit* field : CurrentDataFields()) field->SetEnabled(false);
}

std::array<Edit*, 27> TKbrn::WordFields() {
  return {&Eocw, &Eos0, &Eos1, &Eou0, &Eou1, &Eou2, &Eou3, &Eot0, &Eot1,
          &Edsc, &Encw, &Ens0, &Ens1, &Enu0, &Enu1, &Enu2, &Enu3, &Ek10,
          &Ek11, &Ek12, &Ek13, &Ek20, &Ek21, &Ek22, &Ek23, &Ehop, &Eres};
}

std::array<Edit*, 7> TKbrn::CurrentDataFields() {
  return {&Eocw, &Eos0, &Eos1, &Eou0, &Eou1, &Eou2, &Eou3};
}

void TKbrn::ShowTitle() {
  const char* prefix =
      Clan.ItemIndex() == 1 ? "ZORVAN HCS410 PROGRAMOZÓ " : "ZORVAN HCS410 PROGRAMMER ";
  SetCaption(std::string(prefix) + std::string(6, ' '));
}

void StyleWordField(Edit& field) {
  field.SetMaxLength(4);
  field.SetTabStop(false);
  field.SetFont({.family = "Courier",
                 .size = 12,
                 .unit = controls::FontSizeUnit::Points,
                 .bold = true,
                 .color = controls::Color::Black});
  field.SetText("    ");
  field.SetTag(4);
  field.SetEnabled(false);
}

}  // namespace kb::app
