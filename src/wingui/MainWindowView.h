#pragma once
// The real window on Windows: mirrors every control of the main window model into a
// standard Win32 control (BUTTON, EDIT, COMBOBOX, STATIC, an up-down control for the
// decimal SER_0) at its design place, scaled with the monitor's DPI, and hands every
// operator act back to the model. It decides nothing the Qt view does not also take
// from the model: texts, enabled states, fonts, colours and hints all come from it.
//
// Keyboard: Tab and Shift+Tab walk the controls that are tab stops in the model's
// order; Alt+letter presses the enabled button, check box or radio item whose caption
// marks that letter with '&' (a disabled one's key does nothing and types nothing);
// Escape presses the cancel button unless it closes a box's open list; F7 shows the
// simulated programmer's window, F8 acknowledges a stop of programming, F9 opens the
// Station window. The window manager's close asks the model to leave, as EXIT does.

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/HcsMain.h"

namespace kb::wingui {

class StationWindow;
class TimerDriver;

class MainWindowView {
 public:
  explicit MainWindowView(app::TKbrn& model);
  ~MainWindowView();
  MainWindowView(const MainWindowView&) = delete;
  MainWindowView& operator=(const MainWindowView&) = delete;

  [[nodiscard]] HWND Handle() const { return window_; }
  [[nodiscard]] app::TKbrn& Model() { return model_; }
  // The system control of a model control by its name ("Bprg"); a radio group's items
  // are "RGem_0", "RGem_1", ...; the decimal box's arrows "Sdsn_arrows".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;
  // The tooltip text the control shows now (its model hint, with what the view adds
  // to the port and workfile boxes).
  [[nodiscard]] std::wstring TooltipOf(HWND control) const;
  [[nodiscard]] UINT Dpi() const { return dpi_; }
  // The font a control draws with.
  [[nodiscard]] HFONT FontOf(HWND control) const;

  // Opens the Station window (F9), or brings it to the front.
  void ShowStationWindow();
  [[nodiscard]] StationWindow* Station() const { return station_.get(); }
  // With the simulated programmer: its window, which F7 shows again after it was closed.
  void SetSimulatorWindow(HWND window) { simulator_ = window; }
  void ShowSimulatorWindow();

  // Handles the keys that belong to the window rather than to a control (Tab, Escape,
  // access keys, F7 to F9): true when the key was used. Every control hands its keys
  // here first.
  bool WindowKey(HWND from, UINT message, WPARAM key);

  struct Mirror;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Make(controls::Control& control);
  void Layout();
  void Place(Mirror& mirror);
  void ShowProperty(Mirror& mirror, controls::Property property);
  void Command(HWND from, WORD code);
  void PlaceStartFocus();
  [[nodiscard]] Mirror* MirrorOf(HWND control) const;
  [[nodiscard]] Mirror* MirrorOf(const controls::Control& control) const;
  [[nodiscard]] HFONT Font(const controls::Font& font);
  [[nodiscard]] int Scale(int designPixels) const;
  [[nodiscard]] int NeededWidth(const Mirror& mirror);
  void MoveFocus(HWND from, bool backwards);

  app::TKbrn& model_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  UINT dpi_ = 96;
  std::vector<std::unique_ptr<Mirror>> mirrors_;
  std::vector<std::pair<controls::Font, HFONT>> fonts_;
  HBRUSH windowBrush_ = nullptr;
  HBRUSH faceBrush_ = nullptr;
  std::unique_ptr<TimerDriver> timerDriver_;
  std::unique_ptr<StationWindow> station_;
  HWND simulator_ = nullptr;
  bool startFocusPending_ = true;
  mutable std::wstring tipText_;
};

}  // namespace kb::wingui
