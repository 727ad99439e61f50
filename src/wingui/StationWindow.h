#pragma once
// The Station window on Windows: the production station's options, each written to
// Keyburn.ini as soon as it is changed, and this session's counters, in the main
// window's language. F9 in the main window opens it; Escape or Close hides it again.
// Like the main window it holds no state of its own: the options and counters live in
// the model.

#include <windows.h>

#include <string_view>

#include "app/HcsMain.h"

namespace kb::wingui {

class StationWindow {
 public:
  StationWindow(app::TKbrn& model, HWND owner);
  ~StationWindow();
  StationWindow(const StationWindow&) = delete;
  StationWindow& operator=(const StationWindow&) = delete;

  void Show();
  [[nodiscard]] HWND Handle() const { return window_; }
  // "StationAdvanceSerial", "StationAutoProgram", "StationRefuseRecordedSerial",
  // "StationJournal", "StationCounters", "StationGood", "StationFailed",
  // "StationMismatches", "StationClose".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void ShowTexts();
  void ShowOptions();
  void ShowCounters();
  void OptionClicked();

  app::TKbrn& model_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  HFONT font_ = nullptr;
  HWND advanceSerial_ = nullptr;
  HWND autoProgram_ = nullptr;
  HWND refuseRecordedSerial_ = nullptr;
  HWND journal_ = nullptr;
  HWND counters_ = nullptr;
  HWND good_ = nullptr;
  HWND failed_ = nullptr;
  HWND mismatches_ = nullptr;
  HWND close_ = nullptr;
  bool alive_ = true;
};

}  // namespace kb::wingui
