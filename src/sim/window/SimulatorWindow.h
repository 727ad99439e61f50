#pragma once
// The simulated programmer's window: the card slot (insert a blank card, remove the
// card, the card's twenty words) and the fault for the next replies, with the delay of
// late replies and the number of a card programming error. It shows what the device
// holds whenever the device says something changed, and calls the device on its own
// refresh timer, since a device whose host has gone quiet catches up with the clock
// only when called. Its close hides it; the main window's F7 shows it again. A view
// mirrors its controls as it mirrors the main window's and decides nothing of its own.

#include <optional>
#include <string>

#include "controls/Button.h"
#include "controls/ComboBox.h"
#include "controls/Panel.h"
#include "controls/SpinEdit.h"
#include "controls/Timer.h"
#include "controls/Window.h"
#include "sim/SimulatedProgrammer.h"

namespace kb::sim {

class SimulatorWindow final : public controls::Window {
 public:
  using Button = controls::Button;
  using ComboBox = controls::ComboBox;
  using GroupBox = controls::GroupBox;
  using Label = controls::Label;
  using SpinEdit = controls::SpinEdit;

  // How often the window calls the device when nothing else does.
  static constexpr int kRefreshMs = 250;

  // The window of `programmer` on serial port COM`port`; `programmer` outlives it.
  SimulatorWindow(SimulatedProgrammer& programmer, int port, controls::Clock& clock,
                  controls::Beeper& beeper);
  ~SimulatorWindow() override;
  SimulatorWindow(const SimulatorWindow&) = delete;
  SimulatorWindow& operator=(const SimulatorWindow&) = delete;

  GroupBox CardSlot{"SimCardSlot", {8, 4, 364, 370}};
  Label Slot{"SimSlot", {18, 24, 0, 0}};
  Button Insert{"SimInsert", {18, 46, 168, 26}};
  Button Remove{"SimRemove", {194, 46, 168, 26}};
  // Twenty lines in a fixed-pitch face, so that the digits stand in one column.
  Label Words{"SimWords", {18, 82, 0, 0}};
  GroupBox Faults{"SimFaults", {8, 380, 364, 118}};
  Label FaultLabel{"SimFaultLabel", {18, 402, 0, 0}};
  ComboBox Fault{"SimFault", {70, 398, 292, 22}, controls::ComboStyle::DropDownList};
  Label DelayLabel{"SimDelayLabel", {18, 434, 0, 0}};
  SpinEdit Delay{"SimDelay", {130, 430, 100, 22}};
  Label ErrorNumberLabel{"SimErrorNumberLabel", {18, 466, 0, 0}};
  SpinEdit ErrorNumber{"SimErrorNumber", {130, 462, 100, 22}};
  // Calls the device every kRefreshMs; the view drives it, as it drives the run's timer.
  controls::Timer Refresh;

  // The slot's sentence and the card's words as the window shows them: one line per
  // word, its name in a column of its own, then its four hexadecimal digits.
  [[nodiscard]] static std::string SlotText(const std::optional<ChipWords>& card);
  [[nodiscard]] static std::string WordsText(const std::optional<ChipWords>& card);

 private:
  void ShowCard();
  void ApplyFault();

  SimulatedProgrammer& programmer_;
};

}  // namespace kb::sim
