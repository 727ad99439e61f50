#pragma once
// Keyburn's command line: what it asks for, read with QCommandLineParser.
//
// Reading the command line touches no window system and needs no Qt application
// object, so --help, --version and mistakes are answered on a machine without a
// display. The result says what the program does next: open the window with the
// options given, or print a text and end with an exit status. A command that runs
// without the window gets its own Action and its options here, and main() runs it
// before any QApplication exists.

#include <QString>
#include <QStringList>

namespace kb::gui {

struct CommandLine {
  enum class Action {
    OpenWindow,  // start the program with the options below
    Exit,        // print output and error, end with exitStatus
    Export,      // print the workfile exportName as CSV, with no window
  };
  Action action = Action::OpenWindow;
  int exitStatus = 0;  // 0 after --help or --version, 2 after a mistake
  QString output;      // for standard output: the usage or the version
  QString error;       // for standard error: what was wrong

  int simulatedPort = 0;  // --simulate[=COMn]: the simulated programmer's port; 0: none
  bool startupProbe = false;
  QString workDir;  // --workdir: as given (a leading ~ not yet expanded); empty: none

  QString exportName;     // --export: the workfile's name
  bool withKeys = false;  // --with-keys: the export holds Key1 and Key2 too
};

// arguments as main() got them, the program's name first.
[[nodiscard]] CommandLine ParseCommandLine(const QStringList& arguments);

// Makes dir (a leading "~" or "~/" standing for home) if it is missing, with its
// parents, and makes it the working directory. On failure returns false and sets
// error to a line for the operator naming the folder and the reason.
bool EnterWorkDir(const QString& dir, const QString& home, QString& error);

}  // namespace kb::gui
