#include "app/HcsMain.h"

#include "app/ControlRules.h"
#include "app/StartFocus.h"
#include "app/StartUp.h"
#include "app/StationWindow.h"
#include "controls/Caption.h"
#include "texts/FixedTexts.h"
#include "texts/window/MessagePanel.h"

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
  stationForm_ = std::make_unique<StationWindow>(*this);
  RegisterShortcuts();
  RunStartUp(*this);
  PlaceStartFocus(*this);
}

void TKbrn::RegisterShortcuts() {
  AddShortcut({.key = controls::Key::F9}, [this] {
    StationForm().Open();
    if (OnShowStationWindow) OnShowStationWindow();
  });
  AddShortcut({.key = controls::Key::F8}, [this] { AcknowledgeStop(); });
  AddShortcut({.key = controls::Key::F7}, [this] {
    if (OnShowSimulatorWindow) OnShowSimulatorWindow();
  });
}

TKbrn::~TKbrn() = default;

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
  // Key1's and Key2's boxes look the same, though Key1's methods have longer names.
  DrawAlike({&Cmc1, &Cmc2});
  DrawAlike({&Ckg1, &Ckg2});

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
  Place(RGem);
  RGem.SetItems({"Input from File", "Manual Entry", "Modify Card"});

  for (Button* button : {&Bprg, &Bdel, &Bext, &Bfst, &Bprr, &Bnxt, &Blst, &Bopn, &Bsrc})
    Place(*button);
  Bprg.SetFont(BoldPixels(13));
  Bext.SetCancel(true);
  for (Button* button : {&Bdel, &Bext}) button->SetFont(BoldPixels(11));

  Place(Pmsg).SetCaption("Messages");
  Pmsg.SetFont(BoldPixels(13));
  Place(Pdat).SetCaption("Date");
  Place(Ptim).SetCaption("Time");
  Place(Pcdn).SetCaption("Cards");
  for (Panel* panel : {&Pmsg, &Pdat, &Ptim, &Pcdn}) panel->SetColor(controls::Color::Window);

  for (Label* label :
       {&Label1,  &Label2,  &Label3,  &Label4,  &Label5,  &Label6,  &Label7,  &Label8,  &Label9,
        &Label10, &Label11, &Label12, &Label13, &Label14, &Label15, &Label16, &Label17, &Label18,
        &Label19, &Label20, &Label21, &Label22, &Label23, &Label24, &Label25, &Label26, &Label27,
        &Label28, &Label29, &Label30, &Label31, &Label32, &Label33, &Label34})
    Place(*label);
  Place(Tsht);

  // The texts that are the same in every language: captions, hints, list items.
  for (const texts::FixedText& entry : texts::FixedTexts()) {
    Control* control = FindControl(entry.control);
    if (entry.kind == texts::TextKind::Caption)
      controls::SetCaption(*control, std::string(entry.text));
    if (entry.kind == texts::TextKind::Hint) control->SetHint(std::string(entry.text));
  }
  for (ComboBox* box : {&Cpsp, &Clan, &Cmc1, &Ckg1, &Cmc2, &Ckg2}) {
    std::vector<std::string> items;
    for (std::string_view item : texts::FixedComboItems(box->Name())) items.emplace_back(item);
    box->SetItems(std::move(items));
  }
  // Design captions of the texts that the chosen language replaces at start-up.
  const std::pair<Label*, const char*> designCaptions[] = {
      {&Label1, "Source for Key1"},
      {&Label2, "Source for Key2"},
      {&Label24, "DATA TO PROGRAM"},
      {&Label25, "CURRENT DATA"},
      {&Label27, "Gen. Alg. for Key1"},
      {&Label28, "Gen. Alg. for Key2"},
      {&Label29, "Decimal SER_0"},
      {&Label30, "Language"},
      {&Label31, "Date"},
      {&Label32, "Time"},
      {&Label33, "Cards"},
  };
  for (const auto& [label, caption] : designCaptions) label->SetCaption(caption);

  // Only the workfile box, its open button, Modify All Data and the entry mode
  // buttons take part in the keyboard's tab order.
  for (Control* control : Controls()) control->SetTabStop(false);
  for (Control* control : std::initializer_list<Control*>{&Ccdf, &Bopn, &RGem, &CBma})
    control->SetTabStop(true);

  ApplyDesignRule(*this);
}

std::array<Edit*, 27> TKbrn::WordFields() {
  return {&Eocw, &Eos0, &Eos1, &Eou0, &Eou1, &Eou2, &Eou3, &Eot0, &Eot1,
          &Edsc, &Encw, &Ens0, &Ens1, &Enu0, &Enu1, &Enu2, &Enu3, &Ek10,
          &Ek11, &Ek12, &Ek13, &Ek20, &Ek21, &Ek22, &Ek23, &Ehop, &Eres};
}

std::array<Edit*, 20> TKbrn::ChipWordFields() {
  return {&Ek10, &Ek11, &Ek12, &Ek13, &Edsc, &Encw, &Ens0, &Ens1, &Ek20, &Ek21,
          &Ek22, &Ek23, &Enu0, &Enu1, &Enu2, &Enu3, &Ehop, &Eres, &Eot0, &Eot1};
}

std::array<Edit*, 4> TKbrn::KeyFields(card::KeyList list) {
  if (list == card::KeyList::Key1) return {&Ek10, &Ek11, &Ek12, &Ek13};
  return {&Ek20, &Ek21, &Ek22, &Ek23};
}

std::array<Edit*, 7> TKbrn::CurrentDataFields() {
  return {&Eocw, &Eos0, &Eos1, &Eou0, &Eou1, &Eou2, &Eou3};
}

void TKbrn::ShowLinkMessage(const std::string& message) { texts::ShowRunMessage(*this, message); }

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
  ApplyDesignRule(field);
}

}  // namespace kb::app
