// Program entry: the command line, the working directory, the Qt application, the
// serial ports (with the port map, and the simulated programmer on one of them when
// asked), the main window model and its view.
#include <QApplication>
#include <QDir>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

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
#include "store/WorkfileExport.h"

namespace {

void Print(const QString& text, std::FILE* stream) {
  const QByteArray bytes = text.toLocal8Bit();
  std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
  std::fflush(stream);
}

}  // namespace

int main(int argc, char** argv) {
  const auto started = std::chrono::steady_clock::now();

  // Everything before the QApplication runs without a display.
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const kb::gui::CommandLine command = kb::gui::ParseCommandLine(arguments);
  if (command.action == kb::gui::CommandLine::Action::Exit) {
    Print(command.output, stdout);
    Print(command.error, stderr);
    return command.exitStatus;
  }
  if (!command.workDir.isEmpty()) {
    QString error;
    if (!kb::gui::EnterWorkDir(command.workDir, QDir::homePath(), error)) {
      Print(error + QLatin1Char('\n'), stderr);
      return 2;
    }
  }
  const std::filesystem::path workDir = std::filesystem::current_path();
  if (command.action == kb::gui::CommandLine::Action::Export)
    return kb::store::ExportWorkfile(workDir, command.exportName.toStdString(), command.withKeys,
                                     std::cout, std::cerr);
  const kb::programmer::PortMapFile portMap = kb::programmer::ReadPortMapFile(workDir);

  QApplication application(argc, argv);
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
  if (!portMap.Clean()) kb::app::ShowStartNotice(kbrn, portMap.Summary(), portMap.Details());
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
    kb::gui::MoveBeside(*simulatorWindow, view);
  }
  return QApplication::exec();
}
