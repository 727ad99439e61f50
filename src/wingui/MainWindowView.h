#pragma once
// The real window on Windows: the main window model mirrored by a WindowMirror (every
// control as a standard Win32 control at its design place, scaled with the monitor's
// DPI; every operator act handed back to the model). It decides nothing the Qt view
// does not also take from the model: texts, enabled states, fonts, colours, hints and
// where the keyboard goes first all come from it.
//
// Keyboard: every key goes to the model as in every mirrored window; the model's F7
// and F9 show the simulated programmer's window and the Station window here. The
// window manager's close asks the model to leave, as EXIT does.
//
// The end of the session (Windows shuts down or restarts, the user signs out, an
// installer must replace keyburn.exe) asks the model to leave too, as EXIT does. That
// takes the run a moment (a card under way ends and is recorded, the port closes), so
// the view holds the session's end back with the model's reason, which Windows shows;
// Windows goes on by itself once the program has ended, and the user may end the
// session without waiting. A first EXIT that stays because something would be lost keeps
// the session waiting with what the panel says.

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/HcsMain.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {

class SecondaryWindow;
class TimerDriver;

class MainWindowView {
 public:
  explicit MainWindowView(app::TKbrn& model);
  ~MainWindowView();
  MainWindowView(const MainWindowView&) = delete;
  MainWindowView& operator=(const MainWindowView&) = delete;

  [[nodiscard]] HWND Handle() const { return mirror_->Handle(); }
  [[nodiscard]] app::TKbrn& Model() { return model_; }
  // The system control of a model control by its name ("Bprg"); a radio group's items
  // are "RGem_0", "RGem_1", ...; the decimal box's arrows "Sdsn_arrows".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const {
    return mirror_->ControlHandle(name);
  }
  // The tooltip text the control shows now: its model hint.
  [[nodiscard]] std::wstring TooltipOf(HWND control) const { return mirror_->TooltipOf(control); }
  // The system control whose tip shows now, or nullptr; the text the tip was given; the
  // tooltip control itself.
  [[nodiscard]] HWND TipShowing() const { return mirror_->TipShowing(); }
  [[nodiscard]] std::wstring TipText() const { return mirror_->TipText(); }
  [[nodiscard]] HWND Tooltip() const { return mirror_->Tooltip(); }
  [[nodiscard]] UINT Dpi() const { return mirror_->Dpi(); }
  // The font a control draws with.
  [[nodiscard]] HFONT FontOf(HWND control) const { return mirror_->FontOf(control); }

  // Opens the Station window (F9), or brings it to the front.
  void ShowStationWindow();
  [[nodiscard]] SecondaryWindow* Station() const { return station_.get(); }
  // With the simulated programmer: its window's model, mirrored beside this window; F7
  // shows it again after it was closed. Without one F7 does nothing.
  void SetSimulatorWindow(controls::Window& model);
  void ShowSimulatorWindow();
  [[nodiscard]] SecondaryWindow* Simulator() const { return simulator_.get(); }

 private:
  // Moves the keyboard to the control the model moved it to.
  void FollowFocus();
  // The messages the main window handles itself: close, the session's end, timers.
  std::optional<LRESULT> OwnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  // WM_QUERYENDSESSION: the model is asked to leave; the answer holds the session back
  // (FALSE) unless its end is critical.
  LRESULT QueryEndSession(LPARAM flags);

  app::TKbrn& model_;
  std::unique_ptr<WindowMirror> mirror_;
  std::unique_ptr<TimerDriver> timerDriver_;
  std::unique_ptr<SecondaryWindow> station_;
  std::unique_ptr<SecondaryWindow> simulator_;
  bool leaveAsked_ = false;  // by the session's end
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kb::wingui
