#pragma once
// TKbrn: the main window model. It owns every control of the window under its
// name, at its design place and size, and the program-wide state that the
// operations of the program work on. Its construction is the start-up sequence;
// it returns with the run's timer Tsht armed at 100 ms and the run state 100.
//
// The model knows no toolkit: src/gui mirrors it into real widgets and hands every
// operator act back to it.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "app/Host.h"
#include "app/StationState.h"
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
#include "line/LineState.h"
#include "programmer/FrameBuffer.h"
#include "programmer/RunValues.h"
#include "programmer/SerialLink.h"
#include "store/AtomicFile.h"
#include "store/SettingsFile.h"
#include "store/Workfile.h"
#include "store/WorkfileLock.h"
#include "texts/PanelState.h"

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

class StationWindow;

class TKbrn final : public controls::Window {
 private:
  Host host_;  // first: the timer below is made on its clock

 public:
  explicit TKbrn(Host host);
  ~TKbrn() override;
  TKbrn(const TKbrn&) = delete;
  TKbrn& operator=(const TKbrn&) = delete;

  [[nodiscard]] const Host& GetHost() const { return host_; }
  [[nodiscard]] controls::Clock& GetClock() const { return host_.clock; }

  // --- DATA TO PROGRAM column ---
  // discrimination counter
  Edit Edsc{"Edsc", {256, 80, kWordFieldWidth, kWordFieldHeight}};
  // configuration word ("X" in fourth place)
  Edit Encw{"Encw", {256, 112, kWordFieldWidth, kWordFieldHeight}};
  // SER_1, serial number high word
  Edit Ens1{"Ens1", {256, 144, kWordFieldWidth, kWordFieldHeight}};
  // SER_0, serial number low word (check digit marker "X")
  Edit Ens0{"Ens0", {256, 168, kWordFieldWidth, kWordFieldHeight}};
  // USR_3 user word
  Edit Enu3{"Enu3", {256, 208, kWordFieldWidth, kWordFieldHeight}};
  // USR_2 user word
  Edit Enu2{"Enu2", {256, 232, kWordFieldWidth, kWordFieldHeight}};
  // USR_1 user word
  Edit Enu1{"Enu1", {256, 256, kWordFieldWidth, kWordFieldHeight}};
  // USR_0 user word
  Edit Enu0{"Enu0", {256, 280, kWordFieldWidth, kWordFieldHeight}};
  // HOP code
  Edit Ehop{"Ehop", {256, 320, kWordFieldWidth, kWordFieldHeight}};
  // reserved word (never editable)
  Edit Eres{"Eres", {256, 344, kWordFieldWidth, kWordFieldHeight}};
  // Key1 word 3 (most significant)
  Edit Ek13{"Ek13", {168, 152, kWordFieldWidth, kWordFieldHeight}};
  // Key1 word 2
  Edit Ek12{"Ek12", {168, 176, kWordFieldWidth, kWordFieldHeight}};
  // Key1 word 1
  Edit Ek11{"Ek11", {168, 200, kWordFieldWidth, kWordFieldHeight}};
  // Key1 word 0 (least significant)
  Edit Ek10{"Ek10", {168, 224, kWordFieldWidth, kWordFieldHeight}};
  // Key2 word 3 (most significant)
  Edit Ek23{"Ek23", {168, 264, kWordFieldWidth, kWordFieldHeight}};
  // Key2 word 2
  Edit Ek22{"Ek22", {168, 288, kWordFieldWidth, kWordFieldHeight}};
  // Key2 word 1
  Edit Ek21{"Ek21", {168, 312, kWordFieldWidth, kWordFieldHeight}};
  // Key2 word 0 (least significant)
  Edit Ek20{"Ek20", {168, 336, kWordFieldWidth, kWordFieldHeight}};
  // transport code word 1
  Edit Eot1{"Eot1", {400, 320, kWordFieldWidth, kWordFieldHeight}};
  // transport code word 0
  Edit Eot0{"Eot0", {400, 344, kWordFieldWidth, kWordFieldHeight}};
  // --- CURRENT DATA column ---
  // configuration word of the card in the programmer
  Edit Eocw{"Eocw", {384, 112, kWordFieldWidth, kWordFieldHeight}};
  // its SER_1
  Edit Eos1{"Eos1", {384, 144, kWordFieldWidth, kWordFieldHeight}};
  // its SER_0
  Edit Eos0{"Eos0", {384, 168, kWordFieldWidth, kWordFieldHeight}};
  // its USR_3
  Edit Eou3{"Eou3", {384, 208, kWordFieldWidth, kWordFieldHeight}};
  // its USR_2
  Edit Eou2{"Eou2", {384, 232, kWordFieldWidth, kWordFieldHeight}};
  // its USR_1
  Edit Eou1{"Eou1", {384, 256, kWordFieldWidth, kWordFieldHeight}};
  // its USR_0
  Edit Eou0{"Eou0", {384, 280, kWordFieldWidth, kWordFieldHeight}};

  // --- boxes, buttons, panels ---
  // serial port COM1..COM8
  ComboBox Cpsp{"Cpsp", {24, 24, 65, 24}, ComboStyle::DropDownList};
  // language: English, Magyar, Deutsch
  ComboBox Clan{"Clan", {24, 88, 73, 24}, ComboStyle::DropDownList};
  // Key1 source: manufacturer key table entry
  ComboBox Cmc1{"Cmc1", {24, 160, 113, 24}, ComboStyle::DropDownList};
  // Key1 generation method
  ComboBox Ckg1{"Ckg1", {24, 208, 113, 24}, ComboStyle::DropDownList};
  // Key2 source: manufacturer key table entry
  ComboBox Cmc2{"Cmc2", {24, 272, 113, 24}, ComboStyle::DropDownList};
  // Key2 generation method
  ComboBox Ckg2{"Ckg2", {24, 320, 113, 24}, ComboStyle::DropDownList};
  // workfile name, chosen or typed
  ComboBox Ccdf{"Ccdf", {272, 16, 105, 24}, ComboStyle::DropDown};
  // SER_0 in decimal
  SpinEdit Sdsn{"Sdsn", {144, 104, 73, 28}};
  // Auto Chk SER_0: SER_0 carries a check digit
  CheckBox CBsn{"CBsn", {496, 120, 113, 17}};
  // Modify All Data: unlocks the rarely changed words and choices
  CheckBox CBma{"CBma", {496, 96, 113, 17}};
  // entry mode: Input from File, Manual Entry, Modify Card
  RadioGroup RGem{"RGem", {488, 16, 121, 73}};
  // PROGRAM, MODIFY or RESTART by its role (Tag)
  Button Bprg{"Bprg", {520, 320, 89, 41}};
  // DELETE the card in the programmer
  Button Bdel{"Bdel", {520, 256, 89, 41}};
  // EXIT
  Button Bext{"Bext", {528, 184, 73, 33}};
  // first card of the workfile
  Button Bfst{"Bfst", {112, 16, 41, 25}};
  // previous card
  Button Bprr{"Bprr", {152, 16, 41, 25}};
  // next card
  Button Bnxt{"Bnxt", {192, 16, 41, 25}};
  // last card
  Button Blst{"Blst", {232, 16, 41, 25}};
  // open the workfile named in Ccdf
  Button Bopn{"Bopn", {376, 16, 49, 25}};
  // search the workfile for the serial number in the entry fields
  Button Bsrc{"Bsrc", {112, 48, 49, 25}};
  // message panel: run status, notices, problems
  Panel Pmsg{"Pmsg", {240, 384, 369, 25}};
  // date of the shown stamp
  Panel Pdat{"Pdat", {24, 392, 89, 17}};
  // time of the shown stamp
  Panel Ptim{"Ptim", {128, 392, 81, 17}};
  // number of cards in the workfile
  Panel Pcdn{"Pcdn", {424, 24, 41, 17}};

  // --- labels (sized to their captions) ---
  Label Label1{"Label1", {24, 144, 0, 0}};     // "Key1 source", above Cmc1
  Label Label2{"Label2", {24, 256, 0, 0}};     // "Key2 source", above Cmc2
  Label Label3{"Label3", {152, 228, 0, 0}};    // "0" beside Ek10
  Label Label4{"Label4", {152, 204, 0, 0}};    // "1" beside Ek11
  Label Label5{"Label5", {152, 180, 0, 0}};    // "2" beside Ek12
  Label Label6{"Label6", {152, 156, 0, 0}};    // "3" beside Ek13
  Label Label7{"Label7", {152, 340, 0, 0}};    // "0" beside Ek20
  Label Label8{"Label8", {152, 316, 0, 0}};    // "1" beside Ek21
  Label Label9{"Label9", {152, 292, 0, 0}};    // "2" beside Ek22
  Label Label10{"Label10", {152, 268, 0, 0}};  // "3" beside Ek23
  Label Label11{"Label11", {312, 116, 0, 0}};  // "Config. word" row
  Label Label12{"Label12", {320, 172, 0, 0}};  // "SER_0" row
  Label Label13{"Label13", {320, 148, 0, 0}};  // "SER_1" row
  Label Label14{"Label14", {320, 284, 0, 0}};  // "USR_0" row
  Label Label15{"Label15", {320, 260, 0, 0}};  // "USR_1" row
  Label Label16{"Label16", {320, 236, 0, 0}};  // "USR_2" row
  Label Label17{"Label17", {320, 212, 0, 0}};  // "USR_3" row
  Label Label18{"Label18", {312, 324, 0, 0}};  // "HOP Code" row
  Label Label19{"Label19", {312, 348, 0, 0}};  // "Reserved" row
  Label Label20{"Label20", {456, 328, 0, 0}};  // "Transport" over Eot1
  Label Label21{"Label21", {464, 344, 0, 0}};  // "Code" over Eot0
  Label Label22{"Label22", {388, 348, 0, 0}};  // "0" beside Eot0
  Label Label23{"Label23", {388, 324, 0, 0}};  // "1" beside Eot1
  Label Label24{"Label24", {192, 56, 0, 0}};   // "DATA TO PROGRAM" column head
  Label Label25{"Label25", {360, 56, 0, 0}};   // "CURRENT DATA" column head
  Label Label26{"Label26", {312, 84, 0, 0}};   // "Discrim. Cntr." row
  Label Label27{"Label27", {24, 192, 0, 0}};   // "Key1 type", above Ckg1
  Label Label28{"Label28", {24, 304, 0, 0}};   // "Key2 type", above Ckg2
  Label Label29{"Label29", {144, 88, 0, 0}};   // "Decimal SER_0", above Sdsn
  Label Label30{"Label30", {24, 72, 0, 0}};    // "Language", above Clan
  Label Label31{"Label31", {24, 376, 0, 0}};   // "Date", above Pdat
  Label Label32{"Label32", {128, 376, 0, 0}};  // "Time", above Ptim
  Label Label33{"Label33", {424, 8, 0, 0}};    // "Cards", above Pcdn
  Label Label34{"Label34", {24, 8, 0, 0}};     // "Port", above Cpsp

  // The timer that drives the programming run.
  Timer Tsht{"Tsht", host_.clock};

  // --- program-wide state ---
  programmer::RunValues Run;
  card::Stamp CurrentStamp;        // the stamp Pdat and Ptim show
  bool SuppressSer0Write = false;  // one-shot: Sdsn was set from Ens0, do not write back
  card::ManufacturerKeyTable KeyTable;
  // The key table stands in for default keys that could not be loaded (all zero): no
  // card is programmed with a key taken from it unless the operator typed that entry.
  bool KeyTableStandIn = false;
  std::string KeyTableStandInReason;  // why the default keys could not be loaded
  // Entries of the key table the operator has typed into: [0] Key1 list, [1] Key2 list.
  std::array<std::array<bool, card::ManufacturerKeyTable::kEntries>, 2> KeysTyped{};
  programmer::FrameBuffer Frame;  // every command, frame and reply passes through it
  // The serial link; a failing call writes its message into Pmsg.
  programmer::SerialLink Link{host_.serial,
                              [this](const std::string& message) { ShowLinkMessage(message); }};

  // --- settings and workfile storage ---
  // The settings record: filled at start-up from the start file or the built-in
  // default, applied to the controls once, refreshed from them at exit.
  store::SettingsRecord SettingsRecord = store::BuiltInSettingsRecord();
  // The open workfile, held whole in memory.
  store::Workfile Workfile;
  // The lock on the open workfile: held while it is open, so no other Keyburn records
  // into it.
  store::WorkfileLock WorkfileHold;
  // What the message panel keeps beside its text; only texts/window/MessagePanel
  // changes it, as it alone writes the panel.
  texts::PanelState Messages;
  // Consulted before each step of every settings and workfile write; empty in the
  // program. Tests set it to make a write fail as a full or read-only disk would.
  store::WriteStepHook WriteHook;

  // The production station: options, counters, the action in progress, the journal.
  StationState Station;
  // The Station window (F9): the station's options and counters, hidden until opened.
  [[nodiscard]] StationWindow& StationForm() { return *stationForm_; }
  // The window's keys F9 (the Station window, opened), F8 (AcknowledgeStop) and F7
  // (the simulated programmer's window), registered as its shortcuts. A view shows the
  // Station window (creating it when it has none yet) and the simulator's window here.
  std::function<void()> OnShowStationWindow;
  std::function<void()> OnShowSimulatorWindow;

  // --- line of stations ---
  // The serial registry this station shares with others, when [line] names one.
  line::LineState Line;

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
  // Leaving the program: EXIT, Escape, the window manager's close and the termination
  // signals all come here.
  void RequestExit();
  void CpspChange();
  void TshtTimer();
  // Workfile box, open button, paging and search.
  void CcdfChange();
  // F8: the operator has seen why automatic programming stopped; it goes on.
  void AcknowledgeStop();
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
  // A failing call of the serial link names itself in the message panel.
  void ShowLinkMessage(const std::string& message);
  void CreateControls();
  void RegisterShortcuts();
  void WireEvents();

  std::unique_ptr<StationWindow> stationForm_;
};

// Applies the word field style to one field: four characters at most, no tab
// stop, bold 12-point Courier in black, four blanks, entry count 4, disabled.
void StyleWordField(Edit& field);

}  // namespace kb::app
