// keyburn.exe's entry: the command line (read by the core, as for every view), the
// working folder with its Windows rules, the export, the serial ports (the simulated
// programmer on one of them when asked), the main window model and its Win32 view, and
// the message loop. The core's launch step is not used whole: paths here are UTF-16,
// and a start from the Start menu has no console to report to.
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "app/CommandLine.h"
#include "app/HcsMain.h"
#include "app/Launch.h"
#include "app/StartUp.h"
#include "controls/SystemClock.h"
#include "programmer/PortMap.h"
#include "sim/StationPorts.h"
#include "sim/window/SimulatorWindow.h"
#include "store/WorkDir.h"
#include "wingui/CommandArguments.h"
#include "wingui/Console.h"
#include "wingui/MainWindowView.h"
#include "wingui/MessageLoop.h"
#include "wingui/SecondaryWindow.h"
#include "wingui/Wide.h"
#include "wingui/Win32Beeper.h"
#include "wingui/WorkFolder.h"

namespace {

std::filesystem::path ProgramFolder() {
  std::wstring path(32768, L'\0');
  path.resize(GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size())));
  return std::filesystem::path(path).parent_path();
}

// A start-up failure: on the console when there is one, else in a message box.
int Refuse(const kb::wingui::Console& console, const std::string& text) {
  if (console.Present()) {
    console.Err(text + "\n");
  } else {
    MessageBoxW(nullptr, kb::wingui::Wide(text).c_str(), L"Keyburn", MB_OK | MB_ICONERROR);
  }
  return 2;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  const auto started = std::chrono::steady_clock::now();
  kb::wingui::Console console;
  const kb::app::CommandLine command = kb::app::ParseCommandLine(kb::wingui::CommandArguments());
  if (command.action == kb::app::CommandLine::Action::Exit) {
    console.Out(command.output);
    console.Err(command.error);
    return command.exitStatus;
  }

  // The working folder: named, else the current one from a console, else Documents\Keyburn.
  std::optional<std::filesystem::path> folder;
  bool madeForStartMenu = false;
  if (!command.workDir.empty()) {
    const std::string home = kb::wingui::Utf8(kb::wingui::ProfileFolder().native());
    folder = std::filesystem::path(kb::wingui::Wide(kb::app::ExpandHome(command.workDir, home)));
  } else if (!console.Present()) {
    folder = kb::wingui::DocumentsFolder();
    if (!folder) return Refuse(console, "keyburn: the Documents folder cannot be found.");
    std::error_code ignored;
    madeForStartMenu = !std::filesystem::exists(*folder, ignored);
  }
  if (folder) {
    std::error_code absolute;
    const std::filesystem::path full = std::filesystem::absolute(*folder, absolute);
    if (const std::string tooLong = kb::wingui::PathTooLong(full); !tooLong.empty())
      return Refuse(console, tooLong);
    if (const std::error_code failure = kb::store::EnterWorkDir(full))
      return Refuse(console, kb::app::WorkDirError(kb::wingui::Utf8(full.native()),
                                                   kb::wingui::SystemMessage(failure)));
    if (madeForStartMenu) kb::wingui::PlaceExampleKeys(ProgramFolder(), full);
  }
  std::error_code cwdFailure;
  const std::filesystem::path workDir = std::filesystem::current_path(cwdFailure);
  if (cwdFailure)
    return Refuse(console, kb::app::WorkDirError(".", kb::wingui::SystemMessage(cwdFailure)));
  if (const std::string tooLong = kb::wingui::PathTooLong(workDir); !tooLong.empty())
    return Refuse(console, tooLong);

  std::ostringstream errors;
  const std::optional<int> windowless = kb::app::RunWindowlessCommand(
      command, workDir,
      [&console](std::string_view bytes) {
        console.OutBytes(bytes);
        return std::error_code();
      },
      errors);
  if (windowless) {
    console.Err(errors.str());
    return *windowless;
  }

  // The start-up probe reports on the console once the window runs; nothing else does.
  if (!command.startupProbe) console.ReleaseAttached();

  const kb::programmer::PortMapFile portMap = kb::programmer::ReadPortMapFile(workDir);
  kb::controls::SystemClock clock;
  kb::wingui::Win32Beeper beeper;
  kb::sim::StationPorts ports(clock, portMap.devices, command.simulatedPort);
  kb::sim::SimulatedProgrammer* simulator = ports.Simulator();

  kb::app::TKbrn kbrn(
      kb::app::Host{clock, beeper, ports.Device(), workDir, [] { PostQuitMessage(0); }});
  kb::app::ShowPortMapNotice(kbrn, portMap);
  // Declared before the view, which it outlives.
  std::unique_ptr<kb::sim::SimulatorWindow> simulatorForm;
  if (simulator != nullptr)
    simulatorForm = std::make_unique<kb::sim::SimulatorWindow>(*simulator, command.simulatedPort,
                                                               clock, beeper);
  kb::wingui::MainWindowView view(kbrn);
  kb::wingui::PlaceForInstance(view.Handle());
  ShowWindow(view.Handle(), SW_SHOW);
  if (command.startupProbe) {
    // The first caption the run writes into the message panel is its first status text.
    // The flag is shared: the panel calls a copy of its observers.
    kbrn.Pmsg.Observe([started, &console, reported = std::make_shared<bool>(false)](
                          const kb::controls::Control&, kb::controls::Property property) {
      if (property != kb::controls::Property::Caption || *reported) return;
      *reported = true;
      const auto elapsed = std::chrono::steady_clock::now() - started;
      char line[80];
      std::snprintf(line, sizeof line, "first run status text %.1f ms after start\n",
                    std::chrono::duration<double, std::milli>(elapsed).count());
      console.Out(line);
      PostQuitMessage(0);
    });
  }
  if (simulatorForm) view.SetSimulatorWindow(*simulatorForm);  // beside; F7 shows it again
  return kb::wingui::RunMessageLoop(view);
}
