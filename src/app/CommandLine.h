#pragma once
// Keyburn's command line: the options it takes, described once (the usage, the manual
// page and the README are made from or checked against kOptions and kKeptFiles), and
// what a given command line asks for.
//
// Reading the command line touches no window system, so --help, --version and mistakes
// are answered on a machine without a display, and each view's main() reads it the same
// way. The result says what the program does next: open the window with the options
// given, or print a text and end with an exit status. A command that runs without the
// window gets its own Action and its options here, and main() runs it before any window
// exists.
//
// An option's value is the rest of its argument after "=" (--workdir=/srv/cards) or the
// next argument (--workdir /srv/cards). A next argument that begins with "-" is an
// option, not a value: "--workdir --startup-probe" is a missing value. A value that
// begins with "-" is given with "=" (--workdir=-x) or written otherwise (./-x).
//
// Arguments are bytes, as the system gave them: a folder or a name is kept byte for
// byte whatever the locale's encoding (UTF-8, Latin-2, ...), and the texts for the
// terminal quote them in the same bytes.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kb::app {

// One option as the usage shows it: `--name <value>` (or `-s, --name`) and what it does.
struct OptionDescription {
  std::string_view name;         // the long name, without the dashes
  char shortName = 0;            // the one-letter form; 0: none
  std::string_view valueName;    // the value's placeholder; empty: the option takes none
  bool valueOptional = false;    // the value may be left out (given with "=" when present)
  std::string_view description;  // a sentence or two, as the usage prints it
};

// Every option, in the order of the usage.
[[nodiscard]] std::span<const OptionDescription> Options();

// The files kept in the working directory, in groups as the usage names them:
// "the workfiles (*.kbw, *.bak)". A name starting with "*" stands for any name.
struct KeptFileGroup {
  std::string_view what;
  std::vector<std::string_view> names;
};
[[nodiscard]] std::span<const KeptFileGroup> KeptFiles();

// --simulate without a port puts the simulated programmer on COM2.
inline constexpr int kDefaultSimulatedPort = 2;

struct CommandLine {
  enum class Action {
    OpenWindow,  // start the program with the options below
    Exit,        // print output and error, end with exitStatus
    Export,      // print the workfile exportName as CSV, with no window
    LineReport,  // print the report of the line's serial registry as CSV, with no window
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

  std::string since;  // --since: "YYYY-MM-DD", the report's first day; empty: all
};

// arguments as main() got them, the program's name first.
[[nodiscard]] CommandLine ParseCommandLine(const std::vector<std::string>& arguments);

// Where the program works when it is started with no terminal (from the desktop's
// menu), as the usage names it: each system's main() chooses that folder its own way.
struct MenuStart {
  std::string_view menu;    // "the desktop menu"
  std::string_view folder;  // "~/Keyburn"
};
inline constexpr MenuStart kPosixMenuStart{"the desktop menu", "~/Keyburn"};
inline constexpr MenuStart kWindowsMenuStart{"the Start menu", "Documents\\Keyburn"};
#ifdef _WIN32
inline constexpr MenuStart kThisSystemsMenuStart = kWindowsMenuStart;
#else
inline constexpr MenuStart kThisSystemsMenuStart = kPosixMenuStart;
#endif

// The text --help prints: the options and files of the tables above, and where the
// program started from `start`'s menu works.
[[nodiscard]] std::string Usage(const MenuStart& start = kThisSystemsMenuStart);

// dir with a leading "~" or "~/" standing for home; any other dir as it is.
[[nodiscard]] std::string ExpandHome(const std::string& dir, const std::string& home);

// The line for standard error when `dir` cannot be the working directory.
[[nodiscard]] std::string WorkDirError(const std::string& dir, const std::string& reason);

}  // namespace kb::app
