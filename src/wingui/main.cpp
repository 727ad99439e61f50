// keyburn.exe's entry: the command line, the working folder, the serial ports (the
// simulated programmer on one of them when asked), the main window model and its
// Win32 view, and the message loop.
#include <shellapi.h>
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

#include "app/HcsMain.h"
#include "app/StartUp.h"
#include "app/Version.h"
#include "controls/SystemClock.h"
#include "programmer/PortMap.h"
#include "programmer/PortNames.h"
#include "programmer/SystemSerialDevice.h"
#include "sim/RoutingSerialDevice.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/SimulatedSerialDevice.h"
#include "store/WorkDir.h"
#include "store/WorkfileExport.h"
#include "wingui/Console.h"
#include "wingui/MainWindowView.h"
#include "wingui/MessageLoop.h"
#include "wingui/SimulatorWindow.h"
#include "wingui/Wide.h"
#include "wingui/Win32Beeper.h"
#include "wingui/WorkFolder.h"

namespace {

// What the command line asks for.
struct Arguments {
  enum class Action { OpenWindow, Exit, Export } action = Action::OpenWindow;
  int exitStatus = 0;
  std::string output;
  std::string error;
  int simulatedPort = 0;
  bool startupProbe = false;
  std::optional<std::filesystem::path> workDir;
  std::string exportName;
  bool withKeys = false;
};

constexpr const char* kUsage =
    "Usage: keyburn [options]\n"
    "Programs HCS410 code-hopping chips through a programmer on a serial port.\n\n"
    "Options:\n"
    "  -h, --help           Show this help and exit.\n"
    "  --version            Show the name and version and exit.\n"
    "  --workdir <dir>      Keep the files in <dir> (made when missing) instead of the\n"
    "                       current folder (Documents\\Keyburn from the Start menu).\n"
    "  --simulate[=COMn]    Put the simulated programmer on port COMn, one of COM1..COM8\n"
    "                       (COM2 when none is given). Every other port stays a real one.\n"
    "  --startup-probe      Print the time to the first run status text, then quit.\n"
    "  --export <name>      Write the workfile <name> to standard output as CSV and exit.\n"
    "  --with-keys          With --export: add each card's transport code, Key1 and Key2.\n";

Arguments Mistake(const std::string& what) {
  Arguments arguments;
  arguments.action = Arguments::Action::Exit;
  arguments.exitStatus = 2;
  arguments.error = "keyburn: " + what + "\n";
  return arguments;
}

Arguments Read(const std::vector<std::wstring>& given) {
  Arguments arguments;
  bool exportGiven = false;
  for (std::size_t i = 1; i < given.size(); ++i) {
    const std::wstring& argument = given[i];
    auto value = [&](std::wstring_view option) -> std::optional<std::wstring> {
      const std::wstring prefix = std::wstring(option) + L"=";
      if (argument.starts_with(prefix)) return argument.substr(prefix.size());
      if (argument == option && i + 1 < given.size()) return given[++i];
      return std::nullopt;
    };
    if (argument == L"-h" || argument == L"--help" || argument == L"/?") {
      Arguments answer;
      answer.action = Arguments::Action::Exit;
      answer.output = kUsage;
      return answer;
    }
    if (argument == L"--version") {
      Arguments answer;
      answer.action = Arguments::Action::Exit;
      answer.output = std::string("Keyburn ") + kb::app::kVersion + "\n";
      return answer;
    }
    if (argument == L"--startup-probe") {
      arguments.startupProbe = true;
    } else if (argument == L"--with-keys") {
      arguments.withKeys = true;
    } else if (argument == L"--simulate" || argument.starts_with(L"--simulate=")) {
      const std::string port =
          argument == L"--simulate" ? "COM2" : kb::wingui::Utf8(argument.substr(11));
      const auto number = kb::programmer::ParsePortName(port);
      if (!number || *number > kb::programmer::kOfferedPorts)
        return Mistake("bad value '" + port + "' for --simulate: the port box offers COM1..COM" +
                       std::to_string(kb::programmer::kOfferedPorts));
      arguments.simulatedPort = *number;
    } else if (argument.starts_with(L"--workdir")) {
      const auto dir = value(L"--workdir");
      if (!dir || dir->empty()) return Mistake("--workdir needs a folder");
      arguments.workDir = std::filesystem::path(*dir);
    } else if (argument.starts_with(L"--export")) {
      const auto name = value(L"--export");
      if (!name || name->empty()) return Mistake("--export needs a workfile name");
      arguments.action = Arguments::Action::Export;
      arguments.exportName = kb::wingui::Utf8(*name);
      exportGiven = true;
    } else {
      return Mistake("unknown option '" + kb::wingui::Utf8(argument) + "'");
    }
  }
  if (arguments.withKeys && !exportGiven) return Mistake("--with-keys is only for --export");
  return arguments;
}

std::vector<std::wstring> CommandArguments() {
  int count = 0;
  LPWSTR* list = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::wstring> arguments(list, list + count);
  LocalFree(list);
  return arguments;
}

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
  const kb::wingui::Console console;
  const Arguments arguments = Read(CommandArguments());
  if (arguments.action == Arguments::Action::Exit) {
    console.Out(arguments.output);
    console.Err(arguments.error);
    return arguments.exitStatus;
  }

  // The working folder: named, else the current one from a console, else Documents\Keyburn.
  std::optional<std::filesystem::path> folder = arguments.workDir;
  bool madeForStartMenu = false;
  if (!folder && !console.Present()) {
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
      return Refuse(console, "keyburn: cannot use '" + kb::wingui::Utf8(full.native()) +
                                 "' as the working directory: " + failure.message());
    if (madeForStartMenu) kb::wingui::PlaceExampleKeys(ProgramFolder(), full);
  }
  std::error_code cwdFailure;
  const std::filesystem::path workDir = std::filesystem::current_path(cwdFailure);
  if (cwdFailure)
    return Refuse(console,
                  "keyburn: cannot use '.' as the working directory: " + cwdFailure.message());
  if (const std::string tooLong = kb::wingui::PathTooLong(workDir); !tooLong.empty())
    return Refuse(console, tooLong);

  if (arguments.action == Arguments::Action::Export) {
    std::ostringstream errors;
    const int status = kb::store::ExportWorkfile(
        workDir, arguments.exportName, arguments.withKeys,
        [&console](std::string_view bytes) {
          console.Out(bytes);
          return std::error_code();
        },
        errors);
    console.Err(errors.str());
    return status;
  }

  const kb::programmer::PortMapFile portMap = kb::programmer::ReadPortMapFile(workDir);
  kb::controls::SystemClock clock;
  kb::wingui::Win32Beeper beeper;
  const auto systemPorts = kb::programmer::MakeSystemSerialDevice(portMap.devices);
  std::unique_ptr<kb::sim::SimulatedProgrammer> simulator;
  std::unique_ptr<kb::sim::SimulatedSerialDevice> simulatedPortDevice;
  std::unique_ptr<kb::sim::RoutingSerialDevice> routedPorts;
  kb::programmer::SerialDevice* ports = systemPorts.get();
  if (arguments.simulatedPort != 0) {
    simulator = std::make_unique<kb::sim::SimulatedProgrammer>(clock);
    simulator->InsertBlankCard();
    simulatedPortDevice = std::make_unique<kb::sim::SimulatedSerialDevice>(*simulator);
    routedPorts = std::make_unique<kb::sim::RoutingSerialDevice>(
        arguments.simulatedPort, *simulatedPortDevice, *systemPorts);
    ports = routedPorts.get();
  }

  kb::app::TKbrn kbrn(kb::app::Host{clock, beeper, *ports, workDir, [] { PostQuitMessage(0); }});
  kb::app::ShowPortMapNotice(kbrn, portMap);
  kb::wingui::MainWindowView view(kbrn);
  ShowWindow(view.Handle(), SW_SHOW);
  if (arguments.startupProbe) {
    // The first caption the run writes into the message panel is its first status text.
    kbrn.Pmsg.Observe([started, &console, reported = false](
                          const kb::controls::Control&, kb::controls::Property property) mutable {
      if (property != kb::controls::Property::Caption || reported) return;
      reported = true;
      const auto elapsed = std::chrono::steady_clock::now() - started;
      char line[80];
      std::snprintf(line, sizeof line, "first run status text %.1f ms after start\n",
                    std::chrono::duration<double, std::milli>(elapsed).count());
      console.Out(line);
      PostQuitMessage(0);
    });
  }
  std::unique_ptr<kb::wingui::SimulatorWindow> simulatorWindow;
  if (simulator) {
    simulatorWindow = std::make_unique<kb::wingui::SimulatorWindow>(
        *simulator, arguments.simulatedPort, view.Handle());
    view.SetSimulatorWindow(simulatorWindow->Handle());
    simulatorWindow->Show();
  }
  return kb::wingui::RunMessageLoop(view);
}
