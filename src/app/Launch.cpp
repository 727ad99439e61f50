#include "app/Launch.h"

#include <iostream>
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
    case CommandLine::Action::LineReport: return PrintLineReport(workDir, command.since, out, err);
    case CommandLine::Action::OpenWindow:
    case CommandLine::Action::Exit: break;
  }
  return std::nullopt;
}

}  // namespace kb::app
