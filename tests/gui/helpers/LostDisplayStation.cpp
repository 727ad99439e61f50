// A station about to lose its display, for DisplayLossTest: the real window on the
// model with the simulated programmer and its window on the system clock, as
// `keyburn --simulate --workdir <folder>` makes them, with the program's own answer to a
// lost display. Once the run is idle it presses PROGRAM, and when the card is being sent
// its data it writes "programming" on standard output; the test then ends the display.
//
//   lost_display_station <working folder>   (DISPLAY names the X server to use)
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "app/HcsMain.h"
#include "app/Launch.h"
#include "controls/SystemClock.h"
#include "gui/ApplicationSetup.h"
#include "gui/DisplayLoss.h"
#include "gui/MainWindowView.h"
#include "gui/PosixPlatform.h"
#include "gui/QtBeeper.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/window/SimulatorWindow.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: lost_display_station <working folder>\n", stderr);
    return 2;
  }
  kb::gui::PosixPlatform platform;
  const kb::app::Launch launch =
      kb::app::PrepareLaunch({"keyburn", "--simulate", "--workdir", argv[1]}, platform);
  if (!launch.openWindow) {
    std::fputs(launch.error.c_str(), stderr);
    return launch.exitStatus;
  }
  QApplication application(argc, argv);
  kb::gui::SetUpApplication();

  kb::controls::SystemClock clock;
  kb::gui::QtBeeper beeper;
  kb::app::Station station(launch, clock, beeper, {[] { QCoreApplication::exit(0); }, {}},
                           std::chrono::steady_clock::now());
  kb::app::TKbrn& kbrn = station.Model();
  kb::sim::SimulatedProgrammer* simulator = station.Simulator();
  kb::sim::SimulatorWindow simulatorForm(*simulator, launch.command.simulatedPort, clock, beeper);
  kb::gui::MainWindowView view(kbrn);
  view.show();
  view.SetSimulatorWindow(simulatorForm);
  const kb::gui::DisplayLoss displayLoss(
      [&kbrn, simulator] { kb::gui::EndWithoutDisplay(kbrn, simulator); });

  // Every state change sets the run's interval; once its handler is over, an idle run
  // with PROGRAM enabled gets it pressed, once.
  bool pressed = false;
  kbrn.Tsht.Observe([&](const kb::controls::Control&, kb::controls::Property property) {
    if (property != kb::controls::Property::Interval || pressed) return;
    QTimer::singleShot(0, &view, [&] {
      if (pressed || kbrn.Run.State != 600 || !kbrn.Bprg.Enabled()) return;
      pressed = true;
      kbrn.Bprg.Click();
    });
  });
  kbrn.Pmsg.Observe([&kbrn](const kb::controls::Control&, kb::controls::Property property) {
    if (property == kb::controls::Property::Caption && kbrn.Pmsg.Caption() == "PROGRAMMING CARD") {
      std::fputs("programming\n", stdout);
      std::fflush(stdout);
    }
  });
  const int status = QApplication::exec();
  std::fputs("the window closed without losing its display\n", stderr);
  return status == 0 ? 1 : status;
}
