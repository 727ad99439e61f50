#include "wingui/StationWindow.h"

#include <optional>

#include "app/StationWindow.h"

namespace kb::wingui {

StationWindow::StationWindow(app::TKbrn& model, HWND owner) : model_(model) {
  app::StationWindow& station = model_.StationForm();
  WindowMirror::Options options;
  options.owner = owner;
  options.atDesignPlace = false;  // where the system puts a new window
  WindowMirror::Hooks hooks;
  hooks.message = [&station](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (message != WM_CLOSE) return std::nullopt;
    station.SetShown(false);
    return 0;
  };
  mirror_ = std::make_unique<WindowMirror>(station, std::move(options), std::move(hooks));
  station.Observe([this, alive = alive_](const controls::Control&, controls::Property p) {
    if (*alive && p == controls::Property::Visible) FollowShown();
  });
  FollowShown();
}

StationWindow::~StationWindow() { *alive_ = false; }

void StationWindow::FollowShown() {
  app::StationWindow& station = model_.StationForm();
  HWND window = mirror_->Handle();
  if (station.Shown() == (IsWindowVisible(window) != FALSE)) return;
  ShowWindow(window, station.Shown() ? SW_SHOW : SW_HIDE);
  if (!station.Shown()) return;
  Raise();
  // The keyboard starts at the window's first control that takes it.
  for (controls::Control* control : station.Controls()) {
    if (control->TabStop() && control->Enabled()) {
      if (HWND handle = mirror_->HandleOf(*control)) SetFocus(handle);
      break;
    }
  }
}

void StationWindow::Raise() {
  if (IsWindowVisible(mirror_->Handle())) SetForegroundWindow(mirror_->Handle());
}

}  // namespace kb::wingui
