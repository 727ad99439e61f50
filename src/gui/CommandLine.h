#pragma once
// Keyburn's command line: what it asks for, read with QCommandLineParser.
//
// Reading the command line touches no window system and needs no Qt application
// object, so --help, --version and mistakes are answered on a machine without a
// display. The result says what the program does next: open the window with the
// options given, or print a text and end with an exit status. A command that runs
// without the window gets its own Action and its options here, and main() runs it
// before any QApplication exists.
//
// Arguments are bytes, as the system gave them: a folder or a name is kept byte for
// byte whatever the locale's encoding (UTF-8, Latin-2, ...), and the texts for the
// terminal quote them in the same bytes.

#include <string>
#include <vector>

namespace kb::gui {

struct CommandLine {
  enum class Action {
    OpenWindow,  // start the program with the options below
    Exit,        // print output and error, end with exitStatus
    Export,      // print the workfile exportName as CSV, with no window
  };
  Action action = Action::OpenWindow;
  int exitStatus = 0;  // 0 after --help or --version, 2 after a mistake
  std::string output;  // for standard output: the usage or the version
  std::string error;   // for standard error: what was wrong

  int simulatedPort = 0;  // --simulate[=COMn]: the simulated programmer's port; 0: none
  bool startupProbe = false;
  std::string workDir;  // --workdir: as given (a leading ~ not yet expanded); empty: none

  std::string exportName;  // --export: the workfile's name
  bool withKeys = false;   // --with-keys: the export holds Key1 and Key2 too
};

// arguments as main() got them, the program's name first.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// dir with a leading "~" or "~/" standing for home; any other dir as it is.
[[nodiscard]] std::string ExpandHome(const std::string& dir, const std::string& home);

// The line for standard error when `dir` cannot be the working directory.
[[nodiscard]] std::string WorkDirError(const std::string& dir, const std::string& reason);

}  // namespace kb::gui
