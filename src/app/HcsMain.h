#pragma once
// TKbrn: the main window model. It owns every control of the window under its
// name, at its design place and size, and the program-wide state that the
// operations of the program work on. Its construction is the start-up sequence;
// it returns with the run's timer Tsht armed at 100 ms and the run state 100.
//
// The model knows no toolkit: src/gui mirrors it into real widgets and hands every
// operator act back to it.

#include <array>
#include <optional>

#include "app/Host.h"
#include "app/StationOptions.h"
#include "card/ManufacturerKeyTable.h"
#include "card/Stamp.h"
#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/Timer.h"
#include "controls/Window.h"
#include "programmer/FrameBuffer.h"
#include "programmer/PendingAction.h"
#include "programmer/RunValues.h"
#include "programmer/SerialLink.h"
#include "programmer/SessionCounters.h"
#include "store/AtomicFile.h"
#include "store/SettingsFile.h"
#include "store/Workfile.h"

namespace kb::app {

using controls::Button;
using controls::CheckBox;
using controls::ComboBox;
using controls::ComboStyle;
using controls::Edit;
using controls::Label;
using controls::Panel;
using controls::RadioGroup;
using controls::SpinEdit;
using controls::Timer;

inline constexpr int kWordFieldWidth = 49;
inline constexpr int kWordFieldHeight = 21;

class TKbrn final : public controls::Window {
 private:
  Host host_;  // first: the timer below is made on its clock

 public:
  explicit TKbrn(Host host);

  [[nodiscard]] const Host& GetHost() const { return host_; }
  [[nodiscard]] controls::Clock& GetClock() const { return host_.clock; }

  // --- DATA TO PROGRAM column ---
  Edit Edsc{"Edsc", {256, 80, kWordFieldWidth, kWordFieldHeight}};
  Edit Encw{"Encw", {256, 112, kWordFieldWidth, kWordFieldHeight}};
  Edit Ens1{"Ens1", {256, 144, kWordFieldWidth, kWordFieldHeight}};
  Edit Ens0{"Ens0", {256, 168, kWordFieldWidth, kWordFieldHeight}};
  Edit Enu3{"Enu3", {256, 208, kWordFieldWidth, kWordFieldHeight}};
  Edit Enu2{"Enu2", {256, 232, kWordFieldWidth, kWordFieldHeight}};
  Edit Enu1{"Enu1", {256, 256, kWordFieldWidth, kWordFieldHeight}};
  Edit Enu0{"Enu0", {256, 280, kWordFieldWidth, kWordFieldHeight}};
  Edit Ehop{"Ehop", {256, 320, kWordFieldWidth, kWordFieldHeight}};
  Edit Eres{"Eres", {256, 344, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek13{"Ek13", {168, 152, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek12{"Ek12", {168, 176, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek11{"Ek11", {168, 200, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek10{"Ek10", {168, 224, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek23{"Ek23", {168, 264, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek22{"Ek22", {168, 288, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek21{"Ek21", {168, 312, kWordFieldWidth, kWordFieldHeight}};
  Edit Ek20{"Ek20", {168, 336, kWordFieldWidth, kWordFieldHeight}};
  Edit Eot1{"Eot1", {400, 320, kWordFieldWidth, kWordFieldHeight}};
  Edit Eot0{"Eot0", {400, 344, kWordFieldWidth, kWordFieldHeight}};
  // --- CURRENT DATA column ---
  Edit Eocw{"Eocw", {384, 112, kWordFieldWidth, kWordFieldHeight}};
  Edit Eos1{"Eos1", {384, 144, kWordFieldWidth, kWordFieldHeight}};
  Edit Eos0{"Eos0", {384, 168, kWordFieldWidth, kWordFieldHeight}};
  Edit Eou3{"Eou3", {384, 208, kWordFieldWidth, kWordFieldHeight}};
  Edit Eou2{"Eou2", {384, 232, kWordFieldWidth, kWordFieldHeight}};
  Edit Eou1{"Eou1", {384, 256, kWordFieldWidth, kWordFieldHeight}};
  Edit Eou0{"Eou0", {384, 280, kWordFieldWidth, kWordFieldHeight}};

  // --- boxes, buttons, panels ---
  ComboBox Cpsp{"Cpsp", {24, 24, 65, 24}, ComboStyle::DropDownList};
  ComboBox Clan{"Clan", {24, 88, 73, 24}, ComboStyle::DropDownList};
  ComboBox Cmc1{"Cmc1", {24, 160, 113, 24}, ComboStyle::DropDownList};
  ComboBox Ckg1{"Ckg1", {24, 208, 113, 24}, ComboStyle::DropDownList};
  ComboBox Cmc2{"Cmc2", {24, 272, 113, 24}, ComboStyle::DropDownList};
  ComboBox Ckg2{"Ckg2", {24, 320, 113, 24}, ComboStyle::DropDownList};
  ComboBox Ccdf{"Ccdf", {272, 16, 105, 24}, ComboStyle::DropDown};
  SpinEdit Sdsn{"Sdsn", {144, 104, 73, 28}};
  CheckBox CBsn{"CBsn", {496, 120, 113, 17}};
  CheckBox CBma{"CBma", {496, 96, 113, 17}};
  RadioGroup RGem{"RGem", {488, 16, 121, 73}};
  Button Bprg{"Bprg", {520, 320, 89, 41}};
  Button Bdel{"Bdel", {520, 256, 89, 41}};
  Button Bext{"Bext", {528, 184, 73, 33}};
  Button Bfst{"Bfst", {112, 16, 41, 25}};
  Button Bprr{"Bprr", {152, 16, 41, 25}};
  Button Bnxt{"Bnxt", {192, 16, 41, 25}};
  Button Blst{"Blst", {232, 16, 41, 25}};
  Button Bopn{"Bopn", {376, 16, 49, 25}};
  Button Bsrc{"Bsrc", {112, 48, 49, 25}};
  Panel Pmsg{"Pmsg", {240, 384, 369, 25}};
  Panel Pdat{"Pdat", {24, 392, 89, 17}};
  Panel Ptim{"Ptim", {128, 392, 81, 17}};
  Panel Pcdn{"Pcdn", {424, 24, 41, 17}};

  // --- labels (sized to their captions) ---
  Label Label1{"Label1", {24, 144, 0, 0}};     // above Cmc1
  Label Label2{"Label2", {24, 256, 0, 0}};     // above Cmc2
  Label Label3{"Label3", {152, 228, 0, 0}};    // "0" beside Ek10
  Label Label4{"Label4", {152, 204, 0, 0}};    // "1" beside Ek11
  Label Label5{"Label5", {152, 180, 0, 0}};    // "2" beside Ek12
  Label Label6{"Label6", {152, 156, 0, 0}};    // "3" beside Ek13
  Label Label7{"Label7", {152, 340, 0, 0}};    // "0" beside Ek20
  Label Label8{"Label8", {152, 316, 0, 0}};    // "1" beside Ek21
  Label Label9{"Label9", {152, 292, 0, 0}};    // "2" beside Ek22
  Label Label10{"Label10", {152, 268, 0, 0}};  // "3" beside Ek23
  Label Label11{"Label11", {312, 116, 0, 0}};  // configuration word row
  Label Label12{"Label12", {320, 172, 0, 0}};  // SER_0 row
  Label Label13{"Label13", {320, 148, 0, 0}};  // SER_1 row
  Label Label14{"Label14", {320, 284, 0, 0}};  // USR_0 row
  Label Label15{"Label15", {320, 260, 0, 0}};  // USR_1 row
  Label Label16{"Label16", {320, 236, 0, 0}};  // USR_2 row
  Label Label17{"Label17", {320, 212, 0, 0}};  // USR_3 row
  Label Label18{"Label18", {312, 324, 0, 0}};  // HOP code row
  Label Label19{"Label19", {312, 348, 0, 0}};  // reserved word row
  Label Label20{"Label20", {456, 328, 0, 0}};  // "Transport"
  Label Label21{"Label21", {464, 344, 0, 0}};  // "Code"
  Label Label22{"Label22", {388, 348, 0, 0}};  // "0" beside Eot0
  Label Label23{"Label23", {388, 324, 0, 0}};  // "1" beside Eot1
  Label Label24{"Label24", {192, 56, 0, 0}};   // DATA TO PROGRAM
  Label Label25{"Label25", {360, 56, 0, 0}};   // CURRENT DATA
  Label Label26{"Label26", {312, 84, 0, 0}};   // discrimination counter row
  Label Label27{"Label27", {24, 192, 0, 0}};   // above Ckg1
  Label Label28{"Label28", {24, 304, 0, 0}};   // above Ckg2
  Label Label29{"Label29", {144, 88, 0, 0}};   // above Sdsn
  Label Label30{"Label30", {24, 72, 0, 0}};    // above Clan
  Label Label31{"Label31", {24, 376, 0, 0}};   // above Pdat
  Label Label32{"Label32", {128, 376, 0, 0}};  // above Ptim
  Label Label33{"Label33", {424, 8, 0, 0}};    // above Pcdn
  Label Label34{"Label34", {24, 8, 0, 0}};     // above Cpsp

  // The timer that drives the programming run.
  Timer Tsht{"Tsht", host_.clock};

  // --- program-wide state ---
  programmer::RunValues Run;
  card::Stamp CurrentStamp;        // the stamp Pdat and Ptim show
  bool SuppressSer0Write = false;  // one-shot: Sdsn was set from Ens0, do not write back
  card::ManufacturerKeyTable KeyTable;
  programmer::FrameBuffer Frame;  // every command, frame and reply passes through it
  // The serial link; a failing call writes its message into Pmsg.
  programmer::SerialLink Link{host_.serial,
                              [this](const std::string& message) { Pmsg.SetCaption(message); }};

  // --- settings and workfile storage ---
  // The settings record: filled at start-up from the start file or the built-in
  // default, applied to the controls once, refreshed from them at exit.
  store::SettingsRecord SettingsRecord = store::BuiltInSettingsRecord();
  // The open workfile, held whole in memory.
  store::Workfile Workfile;
  // Consulted before each step of every settings and workfile write; empty in the
  // program. Tests set it to make a write fail as a full or read-only disk would.
  store::WriteStepHook WriteHook;

  // --- production station ---
  // The station's options; the front end fills them from Keyburn.ini at start.
  StationOptions Station;
  // This session's counts of good and failed card actions and verify mismatches.
  programmer::SessionCounters Session;
  // The card action or key store in progress, until its journal line is written.
  std::optional<programmer::PendingAction> Pending;
  // The card cycle saw the slot go from empty to a card; the card read next is new.
  bool CardAppeared = false;

  // --- event handlers ---
  void ClanChange();
  void Ckg1Change();  // Cmc1 or Ckg1 chosen by the operator
  void Ckg2Change();  // Cmc2 or Ckg2 chosen by the operator
  void Ens0Change();
  void Ens1Change();
  void RGemClick();
  void CBmaClick();
  void BprgClick();
  void BdelClick();
  void BextClick();
  void CpspChange();
  void TshtTimer();
  // Workfile box, open button, paging and search.
  void CcdfChange();
  void BopnClick();
  void BfstClick();
  void BprrClick();
  void BnxtClick();
  void BlstClick();
  void BsrcClick();

  // The 27 word fields in the order the window styles them.
  [[nodiscard]] std::array<Edit*, 27> WordFields();
  [[nodiscard]] std::array<Edit*, 7> CurrentDataFields();
  // The 20 DATA TO PROGRAM fields in the order of the card image and program frame.
  [[nodiscard]] std::array<Edit*, 20> ChipWordFields();
  // Key1's or Key2's four fields, word 0 first.
  [[nodiscard]] std::array<Edit*, 4> KeyFields(card::KeyList list);

  // Sets the window caption from the language box.
  void ShowTitle();

 private:
  void CreateControls();
  void WireEvents();
};

// Applies the word field style to one field: four characters at most, no tab
// stop, bold 12-point Courier in black, four blanks, entry count 4, disabled.
void StyleWordField(Edit& field);

}  // namespace kb::app
