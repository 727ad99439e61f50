#include "app/Launch.h"

#include <cstdio>
#include <system_error>

#include "app/HcsMain.h"
#include "app/Host.h"
#include "app/LineReport.h"
#include "app/StartUp.h"
#include "controls/Control.h"
#include "programmer/PortMap.h"
#include "sim/StationPorts.h"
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

// Texts and paths meet in UTF-8: a path made from the command line's text, and the text
// of a path for a message. On POSIX systems both are the bytes as they are; on Windows
// the path's UTF-16 is converted.
std::filesystem::path PathOf(const std::string& text) {
  return {std::u8string(text.begin(), text.end())};
}

std::string TextOf(const std::filesystem::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// Where Keyburn started without a console keeps its files, under the user's Documents.
constexpr const char* kStartMenuFolder = "Keyburn";

}  // namespace

Launch PrepareLaunch(const std::vector<std::string>& arguments, Platform& platform) {
  CommandLine command = ParseCommandLine(arguments);
  if (command.action == CommandLine::Action::Exit) {
    Launch launch = Leave(command.exitStatus, command.error);
    launch.output = command.output;
    return launch;
  }

  // The working folder: named, else the current one from a console, else Documents/Keyburn.
  std::optional<std::filesystem::path> folder;
  std::string named;  // the folder as the command line named it, for messages
  bool madeForStartMenu = false;
  if (!command.workDir.empty()) {
    named = ExpandHome(command.workDir, TextOf(platform.HomeFolder()));
    folder = PathOf(named);
  } else if (!platform.HasConsole()) {
    const std::optional<std::filesystem::path> documents = platform.DocumentsFolder();
    if (!documents) return Leave(2, "keyburn: the Documents folder cannot be found.\n");
    folder = *documents / kStartMenuFolder;
    std::error_code ignored;
    madeForStartMenu = !std::filesystem::exists(*folder, ignored);
  }
  if (folder) {
    std::error_code notAbsolute;
    std::filesystem::path full = std::filesystem::absolute(*folder, notAbsolute);
    if (notAbsolute) full = *folder;
    if (named.empty()) named = TextOf(full);
    if (const std::string tooLong = platform.PathTooLong(full); !tooLong.empty())
      return Leave(2, tooLong + '\n');
    if (const std::error_code failure = store::EnterWorkDir(full))
      return Leave(2, WorkDirError(named, platform.SystemMessage(failure)) + '\n');
    if (madeForStartMenu) platform.PlaceExampleKeys(full);
  }
  std::error_code cwdFailure;
  std::filesystem::path workDir = std::filesystem::current_path(cwdFailure);
  if (cwdFailure) return Leave(2, WorkDirError(".", platform.SystemMessage(cwdFailure)) + '\n');
  if (const std::string tooLong = platform.PathTooLong(workDir); !tooLong.empty())
    return Leave(2, tooLong + '\n');

  const store::ExportOutput out = [&platform](std::string_view bytes) {
    return platform.Out(bytes);
  };
  const std::optional<int> status = RunWindowlessCommand(command, workDir, out, platform.Err());
  platform.Err().flush();
  if (status) return Leave(*status, {});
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

Station::Station(const Launch& launch, controls::Clock& clock, controls::Beeper& beeper,
                 EventLoop loop, std::chrono::steady_clock::time_point started) {
  const programmer::PortMapFile portMap = programmer::ReadPortMapFile(launch.workDir);
  ports_ =
      std::make_unique<sim::StationPorts>(clock, portMap.devices, launch.command.simulatedPort);
  model_ =
      std::make_unique<TKbrn>(Host{clock, beeper, ports_->Device(), launch.workDir, loop.quit});
  ShowPortMapNotice(*model_, portMap);
  if (!launch.command.startupProbe) return;
  // The first caption the run writes into the message panel is its first status text.
  // The flag is shared: the panel calls a copy of its observers.
  model_->Pmsg.Observe([started, loop = std::move(loop), reported = std::make_shared<bool>(false)](
                           const controls::Control&, controls::Property property) {
    if (property != controls::Property::Caption || *reported) return;
    *reported = true;
    const auto elapsed = std::chrono::steady_clock::now() - started;
    char line[80];
    std::snprintf(line, sizeof line, "first run status text %.1f ms after start\n",
                  std::chrono::duration<double, std::milli>(elapsed).count());
    loop.print(line);
    loop.quit();
  });
}

Station::~Station() { Close(); }

sim::SimulatedProgrammer* Station::Simulator() { return ports_ ? ports_->Simulator() : nullptr; }

void Station::Close() {
  model_.reset();
  ports_.reset();
}

}  // namespace kb::app
