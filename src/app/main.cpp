// Program entry: the Qt application, the serial ports (with the simulated
// programmer on one of them when asked), the main window model and its view.
#include <QApplication>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "app/HcsMain.h"
#include "controls/SystemClock.h"
#include "gui/MainWindowView.h"
#include "gui/QtBeeper.h"
#include "gui/SimulatorWindow.h"
#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"

namespace {

void PrintUsage() {
  std::fputs("usage: keyburn [--simulate[=COMn]]\n"
             "  --simulate[=COMn]  put the simulated programmer on COMn (COM2 if none given)\n",
             stderr);
}

}  // namespace

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QApplication::setApplicationName("Keyburn");
  QApplication::setApplicationDisplayName("Keyburn");

  int simulatedPort = 0;
  for (int i = 1; i < argc; ++i) {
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
    routedPorts = std::make_unique<kb::sim::RoutingSerialDevice>(simulatedPort, *simulatedPortDevice, *systemPorts);
    ports = routedPorts.get();
  }

  kb::app::TKbrn kbrn(kb::app::Host{clock, beeper, *ports, std::filesystem::current_path(),
                                    [] { QCoreApplication::quit(); }});
  kb::gui::MainWindowView view(kbrn);
  view.show();
  std::unique_ptr<kb::gui::SimulatorWindow> simulatorWindow;
  if (simulator) {
    simulatorWindow = std::make_unique<kb::gui::SimulatorWindow>(*simulator, simulatedPort);
    simulatorWindow->move(view.x() + view.width() + 16, view.y());
    simulatorWindow->show();
  }
  return QApplication::exec();
}
