#pragma once
// The small window beside the main one when keyburn.exe runs with the simulated
// programmer: insert and remove the card, see the card's words, and pick a fault for
// the next replies. The choices and what they mean come from sim/FaultChoices. Its
// design is in pixels at 96 DPI, scaled with the monitor's DPI as every window's.

#include <windows.h>

#include <string_view>
#include <vector>

#include "sim/SimulatedProgrammer.h"
#include "wingui/ObjectWindowProc.h"

namespace kb::wingui {

class SimulatorWindow {
 public:
  // The client area's size at 96 DPI.
  static constexpr int kDesignWidth = 380;
  static constexpr int kDesignHeight = 470;

  SimulatorWindow(sim::SimulatedProgrammer& programmer, int port, HWND owner);
  ~SimulatorWindow();
  SimulatorWindow(const SimulatorWindow&) = delete;
  SimulatorWindow& operator=(const SimulatorWindow&) = delete;

  void Show();
  [[nodiscard]] HWND Handle() const { return window_; }
  [[nodiscard]] UINT Dpi() const { return dpi_; }
  // "SimSlot", "SimInsert", "SimRemove", "SimWords", "SimFault", "SimDelay",
  // "SimErrorNumber".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;

 private:
  template <class Owner>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Refresh();
  void ApplyFault();
  // The fonts for the window's DPI, and every control at its design place scaled to it.
  void MakeFonts();
  void Layout();

  // A control's place in the design, at 96 DPI.
  struct DesignPlace {
    int left;
    int top;
    int width;
    int height;
  };
  struct Placed {
    HWND control;
    DesignPlace design;
    bool mono;  // drawn with the fixed-pitch font
  };

  sim::SimulatedProgrammer& programmer_;
  HWND window_ = nullptr;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT mono_ = nullptr;
  std::vector<Placed> placed_;
  HWND slot_ = nullptr;
  HWND insert_ = nullptr;
  HWND remove_ = nullptr;
  HWND words_ = nullptr;
  HWND fault_ = nullptr;
  HWND delay_ = nullptr;
  HWND errorNumber_ = nullptr;
};

}  // namespace kb::wingui
