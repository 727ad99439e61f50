#pragma once
// A window of keyburn.exe beside the main one (the Station window, the simulated
// programmer's window): mirrors its window model's controls as the main window is
// mirrored (WindowMirror), drives the model's timers from window timers, shows and
// hides itself as the model says, and hands every act back to the model. The window
// manager's close hides it through the model. It keeps beside the main window
// (controls::BesidePlacement): placed when it is made, shown or sized anew, and again
// whenever the main window moves, until the operator moves it elsewhere.

#include <windows.h>

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "controls/Clock.h"
#include "controls/Window.h"
#include "controls/WindowPlacement.h"
#include "wingui/TimerDriver.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {

class SecondaryWindow {
 public:
  // `model` and `clock` outlive the window; `main` is its owner, and outlives it too, as
  // do the windows `before` (made before this one), whose places beside the main window
  // this one leaves to them.
  SecondaryWindow(controls::Window& model, const controls::Clock& clock, HWND main,
                  std::vector<const SecondaryWindow*> before = {});
  ~SecondaryWindow();
  SecondaryWindow(const SecondaryWindow&) = delete;
  SecondaryWindow& operator=(const SecondaryWindow&) = delete;

  [[nodiscard]] HWND Handle() const { return mirror_->Handle(); }
  [[nodiscard]] controls::Window& Model() { return model_; }
  // The system control of one of the model's controls by its name ("StationClose",
  // "SimInsert", ...).
  [[nodiscard]] HWND ControlHandle(std::string_view name) const {
    return mirror_->ControlHandle(name);
  }
  [[nodiscard]] UINT Dpi() const { return mirror_->Dpi(); }
  // Brings the window to the front when the model shows it.
  void Raise();
  // Whether it still follows the main window (the operator has not moved it).
  [[nodiscard]] bool Following() const { return placement_.Following(); }
  // The frame the window takes on the screen with the main window at `main`: where it
  // goes beside it, or where the operator put it; nothing while it is hidden.
  [[nodiscard]] std::optional<controls::Rect> FrameFor(const controls::Rect& main,
                                                       const controls::Rect& screen) const;

 private:
  static LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
  // The window's own messages (its close, its timers, its moves), before the mirror's.
  std::optional<LRESULT> Message(UINT message, WPARAM wParam, LPARAM lParam);
  void FollowShown(bool activate);
  void PlaceBesideMain();
  void WindowMoved(const WINDOWPOS& position);
  [[nodiscard]] std::vector<controls::Rect> TakenBefore(const controls::Rect& main,
                                                        const controls::Rect& screen) const;

  controls::Window& model_;
  HWND main_;
  std::vector<const SecondaryWindow*> before_;
  std::unique_ptr<WindowMirror> mirror_;
  std::vector<std::unique_ptr<TimerDriver>> timers_;
  controls::BesidePlacement placement_;
  SIZE size_{};           // the window's outer size when last seen
  bool placing_ = false;  // the moves now are the program's own
  bool newDpi_ = false;   // the system moves the window to a monitor of another DPI
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// Moves a main window just made at its design place off the main windows of other
// instances of keyburn.exe running now (controls::InstancePlace), so that the operator
// sees each of them.
void PlaceForInstance(HWND main);

}  // namespace kb::wingui
