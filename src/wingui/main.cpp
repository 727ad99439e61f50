// keyburn.exe's entry: the launch every view shares (the command line, read by the
// core as for every view; the working folder, with Windows' answers for it; the export;
// then the station: the serial ports with the simulated programmer on one of them when
// asked, the main window model, the start-up probe), its Win32 view and the message loop.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "app/HcsMain.h"
#include "app/Launch.h"
#include "controls/SystemClock.h"
#include "sim/SimulatedProgrammer.h"
#include "sim/window/SimulatorWindow.h"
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

// The exit status of a launch that opens no window, its answer said on the console and
// a start-up failure on the console when there is one, else in a message box.
int EndWithoutWindow(const kb::app::Launch& launch, kb::wingui::Console& console) {
  console.Out(launch.output);
  if (console.Present() || launch.error.empty()) {
    console.Err(launch.error);
  } else {
    MessageBoxW(nullptr, kb::wingui::Wide(launch.error).c_str(), L"Keyburn", MB_OK | MB_ICONERROR);
  }
  return launch.exitStatus;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE /*instance*/, HINSTANCE /*previous*/, PWSTR /*commandLine*/,
                    int /*show*/) {
  const auto started = std::chrono::steady_clock::now();
  kb::wingui::Console console;
  kb::wingui::WindowsPlatform platform(console, ProgramFolder());
  const kb::app::Launch launch = kb::app::PrepareLaunch(kb::wingui::CommandArguments(), platform);
  if (!launch.openWindow) return EndWithoutWindow(launch, console);
  const kb::app::CommandLine& command = launch.command;

  // The start-up probe reports on the console once the window runs; nothing else does.
  if (!command.startupProbe) console.ReleaseAttached();

  kb::controls::SystemClock clock;
  kb::wingui::Win32Beeper beeper;
  kb::app::Station station(
      launch, clock, beeper,
      {[] { PostQuitMessage(0); }, [&console](const std::string& line) { console.Out(line); }},
      started);
  kb::sim::SimulatedProgrammer* simulator = station.Simulator();
  // Declared before the view, which it outlives.
  std::unique_ptr<kb::sim::SimulatorWindow> simulatorForm;
  if (simulator != nullptr)
    simulatorForm = std::make_unique<kb::sim::SimulatorWindow>(*simulator, command.simulatedPort,
                                                               clock, beeper);
  kb::wingui::MainWindowView view(station.Model());
  kb::wingui::PlaceForInstance(view.Handle());
  ShowWindow(view.Handle(), SW_SHOW);
  if (simulatorForm) view.SetSimulatorWindow(*simulatorForm);  // beside; F7 shows it again
  const int status = kb::wingui::RunMessageLoop(view);

  // The model has left (its files saved) and the loop is over: the model and the ports go
  // now, and the windows with the process, still shown. Hiding a shown window first, as
  // destroying it does, makes Wine's X11 driver wait for a window manager to withdraw it,
  // up to two seconds a window where none answers; the system takes a process's windows
  // down unseen. Nothing reaches the views after this.
  station.Close();
  std::exit(status);
}
