#pragma once
// The Station window's model: the production station's options, each written to
// Keyburn.ini as soon as it is ticked, and this session's counters, in the main
// window's language. F9 shows it; its close button and Escape hide it. A view mirrors
// its controls as it mirrors the main window's and decides nothing of its own.

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/Panel.h"
#include "controls/Window.h"

namespace kb::app {

class TKbrn;

class StationWindow final : public controls::Window {
 public:
  using Button = controls::Button;
  using CheckBox = controls::CheckBox;
  using GroupBox = controls::GroupBox;
  using Label = controls::Label;

  // Follows `main`'s language and session counters, and writes its options; `main`
  // outlives it (it owns it).
  explicit StationWindow(TKbrn& main);

  CheckBox AdvanceSerial{"StationAdvanceSerial", {12, 12, 336, 20}};
  CheckBox AutoProgram{"StationAutoProgram", {12, 36, 336, 20}};
  CheckBox RefuseRecordedSerial{"StationRefuseRecordedSerial", {12, 60, 336, 20}};
  CheckBox Journal{"StationJournal", {12, 84, 336, 20}};
  // Ticked: pace=device.
  CheckBox DevicePace{"StationDevicePace", {12, 108, 336, 20}};
  GroupBox Counters{"StationCounters", {12, 138, 336, 82}};
  Label Good{"StationGood", {24, 160, 0, 0}};
  Label Failed{"StationFailed", {24, 178, 0, 0}};
  Label Mismatches{"StationMismatches", {24, 196, 0, 0}};
  Button Close{"StationClose", {273, 230, 75, 25}};

  // F9: on the screen (again), with the options as they are now.
  void Open();

 private:
  void ShowTexts();
  void ShowOptions();
  void ShowCounters();
  void OptionClicked();

  TKbrn& main_;
  bool showingOptions_ = false;  // ticks set from the options are no operator's click
};

}  // namespace kb::app
