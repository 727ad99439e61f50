#pragma once
// The small window beside the main one when keyburn.exe runs with the simulated
// programmer: insert and remove the card, see the card's words, and pick a fault for
// the next replies. The choices and what they mean come from sim/FaultChoices.

#include <windows.h>

#include <string_view>

#include "sim/SimulatedProgrammer.h"

namespace kb::wingui {

class SimulatorWindow {
 public:
  SimulatorWindow(sim::SimulatedProgrammer& programmer, int port, HWND owner);
  ~SimulatorWindow();
  SimulatorWindow(const SimulatorWindow&) = delete;
  SimulatorWindow& operator=(const SimulatorWindow&) = delete;

  void Show();
  [[nodiscard]] HWND Handle() const { return window_; }
  // "SimSlot", "SimInsert", "SimRemove", "SimWords", "SimFault", "SimDelay",
  // "SimErrorNumber".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Refresh();
  void ApplyFault();

  sim::SimulatedProgrammer& programmer_;
  HWND window_ = nullptr;
  HFONT font_ = nullptr;
  HFONT mono_ = nullptr;
  HWND slot_ = nullptr;
  HWND insert_ = nullptr;
  HWND remove_ = nullptr;
  HWND words_ = nullptr;
  HWND fault_ = nullptr;
  HWND delay_ = nullptr;
  HWND errorNumber_ = nullptr;
};

}  // namespace kb::wingui
