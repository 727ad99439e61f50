// Program entry: the Qt application, the serial ports (with the simulated
// programmer on one of them when asked), the main window model and its view.
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string_view>

#include "app/HcsMain.h"
#include "controls/SystemClock.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"
#include "gui/SimulatorWindow.h"
#include "gui/StationSettings.h"
#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "store/WorkfileExport.h"

namespace {

void PrintUsage() {
  std::fputs(
      "usage: keyburn [--simulate[=COMn]] [--startup-probe]\n"
      "       keyburn --export NAME [--with-keys]\n"
      "  --simulate[=COMn]  put the simulated programmer on COMn (COM2 if none given)\n"
      "  --startup-probe    print the time from the start of the program to the first\n"
      "                     run status text in the window, then quit\n"
      "  --export NAME      write the workfile NAME to standard output as CSV, with no\n"
      "                     window; --with-keys adds Key1 and Key2\n",
      stderr);
}

// keyburn --export NAME [--with-keys]: runs without a window or a display. Gives the
// exit status, or -1 when the command line asks for no export.
int RunExport(int argc, char** argv) {
  if (argc < 2 || std::strcmp(argv[1], "--export") != 0) return -1;
  const bool withKeys = argc == 4 && std::strcmp(argv[3], "--with-keys") == 0;
  if (argc < 3 || argc > 4 || (argc == 4 && !withKeys)) {
    PrintUsage();
    return 2;
  }
  return kb::store::ExportWorkfile(std::filesystem::current_path(), argv[2], withKeys, std::cout,
                                   std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();
  if (const int exported = RunExport(argc, argv); exported >= 0) return exported;
  QApplication application(argc, argv);
  QApplication::setApplicationName("Keyburn");
  QApplication::setApplicationDisplayName("Keyburn");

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
                                    [] { QCoreApplication::quit(); }});
  kbrn.Station = kb::gui::ReadStationOptions(QString::fromStdWString(
      (std::filesystem::current_path() / std::string(kb::app::kStationFileName)).wstring()));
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
    simulatorWindow->move(view.x() + view.width() + 16, view.y());
    simulatorWindow->show();
  }
  return QApplication::exec();
}
