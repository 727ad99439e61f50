#pragma once
// The Station window on Windows: mirrors the model's Station window
// (app::StationWindow: the station's options and this session's counters) as the main
// window is mirrored, shows and hides itself as the model says, and hands every act
// back to it. The window manager's close and Escape hide it through the model, as its
// close button does.

#include <windows.h>

#include <memory>
#include <string_view>

#include "app/HcsMain.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {

class StationWindow {
 public:
  StationWindow(app::TKbrn& model, HWND owner);
  ~StationWindow();
  StationWindow(const StationWindow&) = delete;
  StationWindow& operator=(const StationWindow&) = delete;

  [[nodiscard]] HWND Handle() const { return mirror_->Handle(); }
  // The system control of one of the model's controls by its name
  // ("StationAdvanceSerial", "StationCounters", "StationGood", "StationClose", ...).
  [[nodiscard]] HWND ControlHandle(std::string_view name) const {
    return mirror_->ControlHandle(name);
  }
  // Brings the window to the front when the model shows it.
  void Raise();

 private:
  void FollowShown();

  app::TKbrn& model_;
  std::unique_ptr<WindowMirror> mirror_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kb::wingui
