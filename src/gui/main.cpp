// Program entry: the command line, the working directory, the Qt application, the
// serial ports (with the port map, and the simulated programmer on one of them when
// asked), the main window model and its view.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "app/HcsMain.h"
#include "app/StartUp.h"
#include "controls/SystemClock.h"
#include "gui/ApplicationSetup.h"
#include "gui/CommandLine.h"
#include "gui/ExitSignals.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"
#include "gui/SimulatorWindow.h"
#include "gui/WindowPlacement.h"
#include "programmer/PortMap.h"
#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "store/WorkDir.h"
#include "store/WorkfileExport.h"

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
  const std::vector<std::string> arguments(argv, argv + argc);
  const kb::gui::CommandLine command = kb::gui::ParseCommandLine(arguments);
  if (command.action == kb::gui::CommandLine::Action::Exit) {
    Print(command.output, stdout);
    Print(command.error, stderr);
    return command.exitStatus;
  }
  if (!command.workDir.empty()) {
    const std::string folder = kb::gui::ExpandHome(command.workDir, HomeFolder());
    if (const std::error_code failure = kb::store::EnterWorkDir(std::filesystem::path(folder))) {
      Print(kb::gui::WorkDirError(folder, failure.message()) + '\n', stderr);
      return 2;
    }
  }
  std::error_code cwdFailure;
  const std::filesystem::path workDir = std::filesystem::current_path(cwdFailure);
  if (cwdFailure) {
    Print(kb::gui::WorkDirError(".", cwdFailure.message()) + '\n', stderr);
    return 2;
  }
  if (command.action == kb::gui::CommandLine::Action::Export)
    return kb::store::ExportWorkfile(workDir, command.exportName, command.withKeys,
                                     kb::store::WriteToStandardOutput, std::cerr);
  // The window needs a display; without one, say so and what works without it.
  if (const std::string noDisplay = kb::gui::NoDisplayMessage(kb::gui::CurrentDisplayEnvironment());
      !noDisplay.empty()) {
    Print(noDisplay, stderr);
    return kb::gui::kNoDisplayStatus;
  }
  const kb::programmer::PortMapFile portMap = kb::programmer::ReadPortMapFile(workDir);

  auto noDisplayGuard = std::make_unique<kb::gui::NoDisplayGuard>();
  QApplication application(argc, argv);
  noDisplayGuard.reset();
  kb::gui::SetUpApplication();

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  const auto systemPorts = kb::programmer::MakeSystemSerialDevice(portMap.devices);
  std::unique_ptr<kb::sim::SimulatedProgrammer> simulator;
  std::unique_ptr<kb::sim::SimulatedSerialDevice> simulatedPortDevice;
  std::unique_ptr<kb::sim::RoutingSerialDevice> routedPorts;
  kb::programmer::SerialDevice* ports = systemPorts.get();
  if (command.simulatedPort != 0) {
    simulator = std::make_unique<kb::sim::SimulatedProgrammer>(clock);
    simulator->InsertBlankCard();
    simulatedPortDevice = std::make_unique<kb::sim::SimulatedSerialDevice>(*simulator);
    routedPorts = std::make_unique<kb::sim::RoutingSerialDevice>(
        command.simulatedPort, *simulatedPortDevice, *systemPorts);
    ports = routedPorts.get();
  }

  kb::app::TKbrn kbrn(
      kb::app::Host{clock, beeper, *ports, workDir, [] { QCoreApplication::exit(0); }});
  kb::app::ShowPortMapNotice(kbrn, portMap);
  const kb::gui::ExitSignals exitSignals([&kbrn] { kbrn.RequestExit(); });
  kb::gui::MainWindowView view(kbrn);
  view.show();
  if (command.startupProbe) {
    // The first caption the run writes into the message panel is its first status text.
    kbrn.Pmsg.Observe([started, reported = false](const kb::controls::Control&,
                                                  kb::controls::Property property) mutable {
      if (property != kb::controls::Property::Caption || reported) return;
      reported = true;
      const auto elapsed = std::chrono::steady_clock::now() - started;
      std::printf("first run status text %.1f ms after start\n",
                  std::chrono::duration<double, std::milli>(elapsed).count());
      std::fflush(stdout);
      QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
    });
  }
  std::unique_ptr<kb::gui::SimulatorWindow> simulatorWindow;
  if (simulator) {
    simulatorWindow = std::make_unique<kb::gui::SimulatorWindow>(*simulator, command.simulatedPort);
    simulatorWindow->show();
    new kb::gui::KeepBeside(*simulatorWindow, view);  // owned by the simulator window
    view.SetSimulatorWindow(simulatorWindow.get());   // F7 shows it again once closed
  }
  return QApplication::exec();
}
