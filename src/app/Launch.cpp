#include "app/Launch.h"

#include <iostream>
#include <sstream>
#include <system_error>

#include "app/LineReport.h"
#include "store/WorkDir.h"
#include "store/WorkfileExport.h"

namespace kb::app {

namespace {

Launch Leave(int status, std::string error) {
  Launch launch;
  launch.exitStatus = status;
  launch.error = std::move(error);
  return launch;
}

}  // namespace

Launch PrepareLaunch(const std::vector<std::string>& arguments, const std::string& home) {
  CommandLine command = ParseCommandLine(arguments);
  if (command.action == CommandLine::Action::Exit) {
    Launch launch = Leave(command.exitStatus, command.error);
    launch.output = command.output;
    return launch;
  }
  if (!command.workDir.empty()) {
    const std::string folder = ExpandHome(command.workDir, home);
    if (const std::error_code failure = store::EnterWorkDir(std::filesystem::path(folder)))
      return Leave(2, WorkDirError(folder, failure.message()) + '\n');
  }
  std::error_code cwdFailure;
  std::filesystem::path workDir = std::filesystem::current_path(cwdFailure);
  if (cwdFailure) return Leave(2, WorkDirError(".", cwdFailure.message()) + '\n');
  if (const std::optional<int> status =
          RunWindowlessCommand(command, workDir, store::WriteToStandardOutput, std::cerr))
    return Leave(*status, {});
  Launch launch;
  launch.openWindow = true;
  launch.command = std::move(command);
  launch.workDir = std::move(workDir);
  return launch;
}

std::optional<int> RunWindowlessCommand(const CommandLine& command,
                                        const std::filesystem::path& workDir,
                                        const store::ExportOutput& out, std::ostream& err) {
  switch (command.action) {
    case CommandLine::Action::Export:
      return store::ExportWorkfile(workDir, command.exportName, command.withKeys, out, err);
    case CommandLine::Action::LineReport: {
      // The report is written only once it is whole, so a registry lost halfway leaves
      // no half a report on standard output.
      std::ostringstream report;
      if (const int status = PrintLineReport(workDir, command.since, report, err); status != 0)
        return status;
      if (const std::error_code failure = out(report.str())) {
        err << "keyburn: cannot write the report to standard output: " << failure.message() << '\n';
        return 1;
      }
      return 0;
    }
    case CommandLine::Action::OpenWindow:
    case CommandLine::Action::Exit: break;
  }
  return std::nullopt;
}

}  // namespace kb::app
