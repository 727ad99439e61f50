// Program entry: the Qt application, the serial ports (with the simulated
// programmer on one of them when asked), the main window model and its view.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string_view>

#include "app/HcsMain.h"
#include "controls/SystemClock.h"
#include "gui/ApplicationSetup.h"
#include "gui/ExitSignals.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"
#include "gui/SimulatorWindow.h"
#include "gui/WindowPlacement.h"
#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"

namespace {

void PrintUsage() {
  std::fputs(
      "usage: keyburn [--simulate[=COMn]] [--startup-probe]\n"
      "  --simulate[=COMn]  put the simulated programmer on COMn (COM2 if none given)\n"
      "  --startup-probe    print the time from the start of the program to the first\n"
      "                     run status text in the window, then quit\n",
      stderr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  QApplication application(argc, argv);
  kb::gui::SetUpApplication();

  int simulatedPort = 0;
  bool startupProbe = false;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--startup-probe") {
      startupProbe = true;
      continue;
    }
    const auto simulate = kb::sim::ParseSimulateArgument(argv[i]);
    if (!simulate.matches || !simulate.valid) {
      PrintUsage();
      return 2;
    }
    simulatedPort = simulate.port;
  }

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  const auto systemPorts = kb::programmer::MakeSystemSerialDevice();
  std::unique_ptr<kb::sim::SimulatedProgrammer> simulator;
  std::unique_ptr<kb::sim::SimulatedSerialDevice> simulatedPortDevice;
  std::unique_ptr<kb::sim::RoutingSerialDevice> routedPorts;
  kb::programmer::SerialDevice* ports = systemPorts.get();
  if (simulatedPort != 0) {
    simulator = std::make_unique<kb::sim::SimulatedProgrammer>(clock);
    simulator->InsertBlankCard();
    simulatedPortDevice = std::make_unique<kb::sim::SimulatedSerialDevice>(*simulator);
    routedPorts = std::make_unique<kb::sim::RoutingSerialDevice>(
        simulatedPort, *simulatedPortDevice, *systemPorts);
    ports = routedPorts.get();
  }

  kb::app::TKbrn kbrn(kb::app::Host{clock, beeper, *ports, std::filesystem::current_path(),
                                    [] { QCoreApplication::exit(0); }});
  const kb::gui::ExitSignals exitSignals([&kbrn] { kbrn.RequestExit(); });
  kb::gui::MainWindowView view(kbrn);
  view.show();
  if (startupProbe) {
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
    simulatorWindow = std::make_unique<kb::gui::SimulatorWindow>(*simulator, simulatedPort);
    simulatorWindow->show();
    kb::gui::MoveBeside(*simulatorWindow, view);
  }
  return QApplication::exec();
}
