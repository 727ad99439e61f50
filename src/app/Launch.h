#pragma once
// What every Keyburn program does before its window: read the command line, find and
// enter the working folder, and run a command that needs no window (--export,
// --line-report); then, for the window, make the station it shows (the serial ports,
// the window model, the start-up probe). Each view's main() calls PrepareLaunch with its
// system's Platform, then makes a Station and builds its window on Station::Model();
// none of it touches a window system.

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/Platform.h"
#include "controls/Beeper.h"
#include "controls/Clock.h"
#include "store/WorkfileExport.h"

namespace kb::sim {
class SimulatedProgrammer;
class StationPorts;
}  // namespace kb::sim

namespace kb::app {

class TKbrn;

struct Launch {
  // True: open the window with `command` in `workDir`. False: print `output` and `error`
  // and end with `exitStatus`.
  bool openWindow = false;
  int exitStatus = 0;
  std::string output;  // for standard output
  std::string error;   // for standard error (or, without a console, a message box)
  CommandLine command;
  std::filesystem::path workDir;
};

// arguments as main() got them (the program's name first), in UTF-8 on Windows and as
// the system gave them elsewhere. The working folder: the one --workdir names (a leading
// "~" standing for platform.HomeFolder()), else the current one when there is a console,
// else Documents/Keyburn, made with the example key file the first time. A folder that
// cannot be found, made or entered, or whose files would pass the system's path limit,
// ends the launch with status 2 before anything is written in it. A command that needs
// no window runs here, writing to platform.Out() and platform.Err(), and ends the launch
// with its status.
[[nodiscard]] Launch PrepareLaunch(const std::vector<std::string>& arguments, Platform& platform);

// The commands that need no window (--export, --line-report), run in `workDir`: their
// output goes to `out` (the export's whole at once, the report in pieces as it comes
// from the registry), their problems to `err`, each line beginning "keyburn: ".
// Gives the exit status, or nothing when `command` opens the window. Every view's main()
// runs these through here, so a command added here reaches every program.
[[nodiscard]] std::optional<int> RunWindowlessCommand(const CommandLine& command,
                                                      const std::filesystem::path& workDir,
                                                      const store::ExportOutput& out,
                                                      std::ostream& err);

// What a view's event loop does for the station.
struct EventLoop {
  // Ends the loop: the run's last exit step, and the start-up probe once it reported.
  std::function<void()> quit;
  // Writes a line to standard output (the start-up probe's report).
  std::function<void(const std::string&)> print;
};

// The station a window shows, made once for every program: the port map read from the
// working folder, the serial ports (sim::StationPorts: with --simulate the simulated
// programmer on one of them), the window model on them (with the port map's notice
// shown), and with --startup-probe the report of the first run status text, which ends
// the program.
class Station {
 public:
  // started: when the program began, for the probe's report.
  Station(const Launch& launch, controls::Clock& clock, controls::Beeper& beeper, EventLoop loop,
          std::chrono::steady_clock::time_point started);
  ~Station();
  Station(const Station&) = delete;
  Station& operator=(const Station&) = delete;

  [[nodiscard]] TKbrn& Model() { return *model_; }
  // The simulated programmer; nullptr when every port is a real one.
  [[nodiscard]] sim::SimulatedProgrammer* Simulator();

  // Lets the model and then the ports go now (the registry's thread joined, the port
  // closed), before the views on them, which must not be used after.
  void Close();

 private:
  std::unique_ptr<sim::StationPorts> ports_;
  std::unique_ptr<TKbrn> model_;
};

}  // namespace kb::app
