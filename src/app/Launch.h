#pragma once
// What every Keyburn program does before its window: read the command line, enter the
// working directory and run a command that needs no window (--export, --line-report).
// Each view's main() calls PrepareLaunch, then makes the station's serial ports
// (sim::StationPorts) and builds its window on the model; none of it touches a window
// system.

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "store/WorkfileExport.h"

namespace kb::app {

struct Launch {
  // True: open the window with `command` in `workDir`. False: print `output` and `error`
  // and end with `exitStatus`.
  bool openWindow = false;
  int exitStatus = 0;
  std::string output;  // for standard output
  std::string error;   // for standard error
  CommandLine command;
  std::filesystem::path workDir;
};

// arguments as main() got them (the program's name first); home: the home folder's path
// as the system gives it, for a leading "~" in --workdir. An export runs here, writing
// to standard output and its errors to standard error, and ends the launch with its
// status; a working directory that cannot be made or entered ends it with status 2.
[[nodiscard]] Launch PrepareLaunch(const std::vector<std::string>& arguments,
                                   const std::string& home);

// The commands that need no window (--export, --line-report), run in `workDir`: their
// output goes to `out` (the export's whole at once, the report in pieces as it comes
// from the registry), their problems to `err`, each line beginning "keyburn: ".
// Gives the exit status, or nothing when `command` opens the window. Every view's main()
// runs these through here, so a command added here reaches every program.
[[nodiscard]] std::optional<int> RunWindowlessCommand(const CommandLine& command,
                                                      const std::filesystem::path& workDir,
                                                      const store::ExportOutput& out,
                                                      std::ostream& err);

}  // namespace kb::app
