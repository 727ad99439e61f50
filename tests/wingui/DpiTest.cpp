// The windows at the DPI of the display (scripts/windows-tests runs these tests at
// Wine's 96 DPI and again with the display at 144, KEYBURN_TEST_DPI naming it) and when
// the system says the DPI changed: each window's client area is its design size scaled
// by DPI/96, its fonts follow, and every text still fits its control.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/StationWindow.h"
#include "controls/ComboBox.h"
#include "sim/window/SimulatorWindow.h"
#include "wingui/Dpi.h"
#include "wingui/SecondaryWindow.h"
#include "wingui/TextFits.h"
#include "wingui/WinStory.h"

namespace kb::wingui {
namespace {

using testing::ExpectEveryTextFits;
using testing::WinStory;

// A window of the program with its design size, and the system control of one of its
// model's controls by name.
struct DesignedWindow {
  const char* name;
  HWND handle;
  int width;
  int height;
  controls::Window* model;
  std::function<HWND(std::string_view)> controlOf;
};

// The three windows: main, Station (shown) and the simulated programmer's.
struct ThreeWindows {
  WinStory s;
  sim::SimulatorWindow simulatorModel{s.programmer, 2, s.clock, s.beeper};
  SecondaryWindow* simulator = nullptr;

  ThreeWindows() {
    s.RunToIdle();
    s.view->ShowStationWindow();
    s.view->SetSimulatorWindow(simulatorModel);
    simulator = s.view->Simulator();
    s.Pump();
  }
  ~ThreeWindows() { s.view.reset(); }  // the views go before the simulator's model
  std::vector<DesignedWindow> All() {
    const auto& main = s->Bounds();
    const auto& station = s->StationForm().Bounds();
    const auto& sim = simulatorModel.Bounds();
    SecondaryWindow* stationWindow = s.view->Station();
    return {{"main", s.view->Handle(), main.width, main.height, &*s,
             [this](std::string_view name) { return s.Control(name); }},
            {"Station", stationWindow->Handle(), station.width, station.height, &s->StationForm(),
             [stationWindow](std::string_view name) { return stationWindow->ControlHandle(name); }},
            {"simulator", simulator->Handle(), sim.width, sim.height, &simulatorModel,
             [this](std::string_view name) { return simulator->ControlHandle(name); }}};
  }
};

// The window's client area, and every box in it, as high as its design at `dpi`: a box
// sets a height of its own with each font, which the view overrides.
void ExpectDesignSize(const DesignedWindow& window, UINT dpi) {
  RECT client{};
  GetClientRect(window.handle, &client);
  EXPECT_EQ(client.right, ScaleToDpi(window.width, dpi)) << window.name << " at " << dpi;
  EXPECT_EQ(client.bottom, ScaleToDpi(window.height, dpi)) << window.name << " at " << dpi;
  for (const controls::Control* control : window.model->Controls()) {
    if (dynamic_cast<const controls::ComboBox*>(control) == nullptr) continue;
    RECT box{};
    GetWindowRect(window.controlOf(control->Name()), &box);
    EXPECT_EQ(box.bottom - box.top, ScaleToDpi(control->Bounds().height, dpi))
        << window.name << " " << control->Name() << " at " << dpi;
  }
}

// The height of the font a window's first push button draws with.
LONG ButtonFontHeight(HWND window) {
  HWND button = FindWindowExW(window, nullptr, L"Button", nullptr);
  while (button != nullptr && (GetWindowLongPtrW(button, GWL_STYLE) & BS_TYPEMASK) != BS_PUSHBUTTON)
    button = FindWindowExW(window, button, L"Button", nullptr);
  LOGFONTW font{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)), sizeof(font), &font);
  return font.lfHeight;
}

TEST(WinDpi, EveryWindowHasItsDesignSizeAtTheDisplaysDpiAndEveryTextFits) {
  ThreeWindows windows;
  const UINT dpi = windows.s.view->Dpi();
  if (const char* expected = std::getenv("KEYBURN_TEST_DPI")) {
    ASSERT_EQ(dpi, static_cast<UINT>(std::atoi(expected)));
  }
  EXPECT_EQ(windows.simulator->Dpi(), dpi);
  // Beside the main window where there is room, and always wholly on the screen.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(windows.simulator->Handle(), MONITOR_DEFAULTTONEAREST),
                  &monitor);
  RECT place{};
  GetWindowRect(windows.simulator->Handle(), &place);
  RECT inside{};
  IntersectRect(&inside, &place, &monitor.rcWork);
  EXPECT_TRUE(EqualRect(&inside, &place) != FALSE)
      << place.left << "," << place.top << " " << place.right << "," << place.bottom;
  for (const DesignedWindow& window : windows.All()) {
    ExpectDesignSize(window, dpi);
    ExpectEveryTextFits(window.handle, dpi, window.name);
  }
}

// A window moved to a monitor of another DPI sizes itself from its design, whatever
// rectangle the system suggests, and draws its controls with fonts for the new DPI.
TEST(WinDpi, EveryWindowRescalesWhenTheDpiChanges) {
  ThreeWindows windows;
  const UINT dpi = windows.s.view->Dpi();
  // Upwards: under Wine the system's own parts of a control (a box's arrow) keep the
  // display's DPI, which at a lower DPI would take room the window gave its text.
  const UINT other = dpi + 48;
  for (const DesignedWindow& window : windows.All()) {
    const LONG fontHeight = ButtonFontHeight(window.handle);
    for (const UINT to : {other, dpi}) {
      RECT suggested{};
      GetWindowRect(window.handle, &suggested);
      SendMessageW(window.handle, WM_DPICHANGED, MAKEWPARAM(to, to),
                   reinterpret_cast<LPARAM>(&suggested));
      windows.s.Pump();
      ExpectDesignSize(window, to);
      EXPECT_NEAR(ButtonFontHeight(window.handle),
                  MulDiv(fontHeight, static_cast<int>(to), static_cast<int>(dpi)), 1)
          << window.name << " at " << to;
      ExpectEveryTextFits(window.handle, to,
                          std::string(window.name) + " at " + std::to_string(to));
    }
  }
}

}  // namespace
}  // namespace kb::wingui
