// The Linux program's entry: the launch every view shares (the command line, the
// working directory, the export; then the station: the serial ports, the main window
// model, the start-up probe), with the Qt application and the model's view between.
#include <QApplication>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/HcsMain.h"
#include "app/Launch.h"
#include "controls/SystemClock.h"
#include "gui/ApplicationSetup.h"
#include "gui/DisplayLoss.h"
#include "gui/ExitSignals.h"
#include "gui/MainWindowView.h"
#include "gui/PosixPlatform.h"
#include "gui/QtBeeper.h"
#include "gui/WindowPlacement.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/window/SimulatorWindow.h"

namespace {

// Texts for the terminal are bytes: an argument quoted in them comes back exactly as
// it was typed, in the terminal's own encoding.
void Print(const std::string& text, std::FILE* stream) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The exit status of a launch that opens no window (an answer on the terminal, a
// start-up failure, or no display to open it on), said on the terminal; nothing when
// the window opens.
std::optional<int> EndWithoutWindow(const kb::app::Launch& launch) {
  if (!launch.openWindow) {
    Print(launch.output, stdout);
    Print(launch.error, stderr);
    return launch.exitStatus;
  }
  // The window needs a display; without one, say so and what works without it.
  if (const std::string noDisplay = kb::gui::NoDisplayMessage(kb::gui::CurrentDisplayEnvironment());
      !noDisplay.empty()) {
    Print(noDisplay, stderr);
    return kb::gui::kNoDisplayStatus;
  }
  return std::nullopt;
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();

  // Everything before the QApplication runs without a display. Arguments and paths
  // stay the bytes the system gave.
  kb::gui::PosixPlatform platform;
  const kb::app::Launch launch =
      kb::app::PrepareLaunch(std::vector<std::string>(argv, argv + argc), platform);
  if (const std::optional<int> status = EndWithoutWindow(launch)) return *status;

  auto noDisplayGuard = std::make_unique<kb::gui::NoDisplayGuard>();
  QApplication application(argc, argv);
  noDisplayGuard.reset();
  kb::gui::SetUpApplication();

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  kb::app::Station station(
      launch, clock, beeper,
      {[] { QCoreApplication::exit(0); }, [](const std::string& line) { Print(line, stdout); }},
      started);
  kb::app::TKbrn& kbrn = station.Model();
  kb::sim::SimulatedProgrammer* simulator = station.Simulator();
  const kb::gui::ExitSignals exitSignals([&kbrn] { kbrn.RequestExit(); });
  // Declared before the view, which it outlives.
  std::unique_ptr<kb::sim::SimulatorWindow> simulatorForm;
  if (simulator != nullptr)
    simulatorForm = std::make_unique<kb::sim::SimulatorWindow>(
        *simulator, launch.command.simulatedPort, clock, beeper);
  kb::gui::MainWindowView view(kbrn);
  const kb::gui::InstanceSlot instance;
  kb::gui::PlaceForInstance(view, kbrn.Bounds(), instance.Slot());
  view.show();
  if (simulatorForm) view.SetSimulatorWindow(*simulatorForm);  // beside; F7 shows it again
  // A lost display ends the program only once the model has left as for EXIT.
  const kb::gui::DisplayLoss displayLoss(
      [&kbrn, simulator] { kb::gui::EndWithoutDisplay(kbrn, simulator); });
  return QApplication::exec();
}
