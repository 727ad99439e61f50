// The Linux program's entry: the launch every view shares (the command line, the
// working directory, the export, the serial ports), then the Qt application, the main
// window model and its view.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "app/HcsMain.h"
#include "app/Launch.h"
#include "app/StartUp.h"
#include "controls/SystemClock.h"
#include "gui/ApplicationSetup.h"
#include "gui/DisplayLoss.h"
#include "gui/ExitSignals.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"
#include "gui/WindowPlacement.h"
#include "programmer/PortMap.h"
#include "sim/StationPorts.h"
#include "sim/window/SimulatorWindow.h"

namespace {

// Texts for the terminal are bytes: an argument quoted in them comes back exactly as
// it was typed, in the terminal's own encoding.
void Print(const std::string& text, std::FILE* stream) {
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

// The home folder's path as the system gives it: $HOME, else the user's entry.
std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  return QFile::encodeName(QDir::homePath()).toStdString();
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();

  // Everything before the QApplication runs without a display. Arguments and paths
  // stay the bytes the system gave.
  const kb::app::Launch launch =
      kb::app::PrepareLaunch(std::vector<std::string>(argv, argv + argc), HomeFolder());
  if (!launch.openWindow) {
    Print(launch.output, stdout);
    Print(launch.error, stderr);
    return launch.exitStatus;
  }
  const kb::app::CommandLine& command = launch.command;
  // The window needs a display; without one, say so and what works without it.
  if (const std::string noDisplay = kb::gui::NoDisplayMessage(kb::gui::CurrentDisplayEnvironment());
      !noDisplay.empty()) {
    Print(noDisplay, stderr);
    return kb::gui::kNoDisplayStatus;
  }
  const kb::programmer::PortMapFile portMap = kb::programmer::ReadPortMapFile(launch.workDir);

  auto noDisplayGuard = std::make_unique<kb::gui::NoDisplayGuard>();
  QApplication application(argc, argv);
  noDisplayGuard.reset();
  kb::gui::SetUpApplication();

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  kb::sim::StationPorts ports(clock, portMap.devices, command.simulatedPort);
  kb::sim::SimulatedProgrammer* simulator = ports.Simulator();

  kb::app::TKbrn kbrn(kb::app::Host{clock, beeper, ports.Device(), launch.workDir,
                                    [] { QCoreApplication::exit(0); }});
  kb::app::ShowPortMapNotice(kbrn, portMap);
  const kb::gui::ExitSignals exitSignals([&kbrn] { kbrn.RequestExit(); });
  // Declared before the view, which it outlives.
  std::unique_ptr<kb::sim::SimulatorWindow> simulatorForm;
  if (simulator != nullptr)
    simulatorForm = std::make_unique<kb::sim::SimulatorWindow>(*simulator, command.simulatedPort,
                                                               clock, beeper);
  kb::gui::MainWindowView view(kbrn);
  const kb::gui::InstanceSlot instance;
  kb::gui::PlaceForInstance(view, kbrn.Bounds(), instance.Slot());
  view.show();
  if (command.startupProbe) {
    // The first caption the run writes into the message panel is its first status text.
    // The flag is shared: the panel calls a copy of its observers.
    kbrn.Pmsg.Observe([started, reported = std::make_shared<bool>(false)](
                          const kb::controls::Control&, kb::controls::Property property) {
      if (property != kb::controls::Property::Caption || *reported) return;
      *reported = true;
      const auto elapsed = std::chrono::steady_clock::now() - started;
      std::printf("first run status text %.1f ms after start\n",
                  std::chrono::duration<double, std::milli>(elapsed).count());
      std::fflush(stdout);
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
  }
  if (simulatorForm) view.SetSimulatorWindow(*simulatorForm);  // beside; F7 shows it again
  // A lost display ends the program only once the model has left as for EXIT.
  const kb::gui::DisplayLoss displayLoss(
      [&kbrn, simulator] { kb::gui::EndWithoutDisplay(kbrn, simulator); });
  return QApplication::exec();
}
