#include "sim/window/SimulatorWindow.h"

#include <algorithm>

#include "card/WordText.h"
#include "sim/FaultChoices.h"

namespace kb::sim {
namespace {

// The words' names take this many columns, the longest ("Discrim. Cntr.") with two
// blanks after it.
constexpr std::size_t kNameColumns = 16;

}  // namespace

SimulatorWindow::SimulatorWindow(SimulatedProgrammer& programmer, int port, controls::Clock& clock,
                                 controls::Beeper& beeper)
    : Window("SimulatorWindow", {0, 0, 380, 506}, beeper),
      Refresh("SimRefresh", clock),
      programmer_(programmer) {
  SetCaption("Simulated programmer on COM" + std::to_string(port));
  Place(CardSlot).SetCaption("Card slot");
  Place(Slot);
  Place(Insert).SetCaption("&Insert blank card");
  Place(Remove).SetCaption("&Remove card");
  Place(Words).SetFont({.family = "Courier", .size = 12});
  Place(Faults).SetCaption("Fault for the next replies");
  Place(FaultLabel).SetCaption("Fault:");
  Place(Fault);
  Place(DelayLabel).SetCaption("Delay (ms):");
  Place(Delay);
  Place(ErrorNumberLabel).SetCaption("Card error number:");
  Place(ErrorNumber);
  Place(Refresh);
  for (controls::Control* control :
       std::initializer_list<controls::Control*>{&Insert, &Remove, &Fault, &Delay, &ErrorNumber})
    control->SetTabStop(true);

  Fault.SetItems({kFaultChoices.begin(), kFaultChoices.end()});
  Fault.SetItemIndex(0);
  // A number box holds only values within its limits, so every fault set is one the
  // device can take.
  Delay.SetLimits(0, kMaxFaultDelayMs);
  Delay.SetMaxLength(static_cast<int>(std::to_string(kMaxFaultDelayMs).size()));
  Delay.SetValue(kDefaultFaultDelayMs);
  ErrorNumber.SetLimits(kFirstCardErrorNumber, kLastCardErrorNumber);
  ErrorNumber.SetMaxLength(static_cast<int>(std::to_string(kLastCardErrorNumber).size()));
  ErrorNumber.SetValue(kDefaultCardErrorNumber);

  Insert.OnClick = [this] { programmer_.InsertBlankCard(); };
  Remove.OnClick = [this] { programmer_.RemoveCard(); };
  Fault.OnChange = [this] { ApplyFault(); };
  Delay.OnChange = [this] { ApplyFault(); };
  ErrorNumber.OnChange = [this] { ApplyFault(); };
  // The window's close hides it; it goes on showing the device meanwhile.
  programmer_.SetObserver([this] { ShowCard(); });
  Refresh.SetInterval(kRefreshMs);
  Refresh.OnTimer = [this] { programmer_.Update(); };
  ShowCard();
}

SimulatorWindow::~SimulatorWindow() { programmer_.SetObserver(nullptr); }

std::string SimulatorWindow::SlotText(const std::optional<ChipWords>& card) {
  if (!card) return "No card in the slot.";
  const bool blank = std::ranges::all_of(*card, [](std::uint16_t word) { return word == 0; });
  return blank ? "A blank card is in the slot." : "A programmed card is in the slot.";
}

std::string SimulatorWindow::WordsText(const std::optional<ChipWords>& card) {
  std::string text;
  if (!card) return text;
  for (std::size_t i = 0; i < card->size(); ++i) {
    std::string name(kCardWordNames[i]);
    name.resize(std::max(kNameColumns, name.size() + 1), ' ');
    if (i > 0) text += '\n';
    text += name + card::FormatWordText((*card)[i]);
  }
  return text;
}

void SimulatorWindow::ShowCard() {
  const std::optional<ChipWords>& card = programmer_.Card();
  Slot.SetCaption(SlotText(card));
  Words.SetCaption(WordsText(card));
}

void SimulatorWindow::ApplyFault() {
  programmer_.SetFaults(FaultsFor(Fault.ItemIndex(), Delay.Value(), ErrorNumber.Value()));
}

}  // namespace kb::sim
