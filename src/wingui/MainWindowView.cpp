#include "wingui/MainWindowView.h"

#include <optional>

#include "app/SessionEnd.h"
#include "app/StationWindow.h"
#include "wingui/SecondaryWindow.h"
#include "wingui/TimerDriver.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr UINT_PTR kRunTimer = 1;

}  // namespace

MainWindowView::MainWindowView(app::TKbrn& model) : model_(model) {
  WindowMirror::Options options;
  options.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  options.skip = {&model_.Tsht};
  WindowMirror::Hooks hooks;
  hooks.message = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return OwnMessage(message, wParam, lParam);
  };
  mirror_ = std::make_unique<WindowMirror>(model_, std::move(options), std::move(hooks));
  // The model's F9 and F7 show these windows.
  model_.OnShowStationWindow = [this] { ShowStationWindow(); };
  model_.OnShowSimulatorWindow = [this] { ShowSimulatorWindow(); };

  // The keyboard goes where the model moves it (the start focus).
  model_.Observe([this, alive = alive_](const controls::Control&, Property p) {
    if (*alive && p == Property::FocusRequest) FollowFocus();
  });
  FollowFocus();

  timerDriver_ =
      std::make_unique<TimerDriver>(model_.Tsht, model_.GetClock(), mirror_->Handle(), kRunTimer);
}

MainWindowView::~MainWindowView() {
  *alive_ = false;
  model_.OnShowStationWindow = nullptr;
  model_.OnShowSimulatorWindow = nullptr;
  station_.reset();
  simulator_.reset();
  timerDriver_.reset();
  mirror_.reset();
}

std::optional<LRESULT> MainWindowView::OwnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CLOSE:
      // The window manager's close leaves through the model, as EXIT does: the
      // program ends once the model has finished, or not at all when it refuses.
      model_.RequestExit();
      return 0;
    case WM_QUERYENDSESSION: return QueryEndSession(lParam);
    case WM_ENDSESSION:
      // The session ends now, whatever was answered: what a leave saves at once (cards
      // only in memory, the settings) is saved, unless the leave was asked already.
      if (wParam != FALSE && !leaveAsked_) model_.RequestExit();
      return 0;
    case WM_TIMER:
      if (timerDriver_ && wParam == timerDriver_->Id()) timerDriver_->Fire();
      return 0;
    default: return std::nullopt;
  }
}

LRESULT MainWindowView::QueryEndSession(LPARAM flags) {
  const std::string reason = app::LeaveAtSessionEnd(model_);
  leaveAsked_ = true;
  if ((flags & ENDSESSION_CRITICAL) != 0) return TRUE;  // a critical end waits for nobody
  ShutdownBlockReasonCreate(mirror_->Handle(), Wide(reason).c_str());
  return FALSE;
}

void MainWindowView::FollowFocus() {
  if (!model_.FocusRequested() || model_.Focus() == nullptr) return;
  if (HWND handle = mirror_->HandleOf(*model_.Focus())) SetFocus(handle);
}

namespace {

// The secondary window made already, if there is one, whose place a new one leaves free.
std::vector<const SecondaryWindow*> Made(const SecondaryWindow* window) {
  if (window == nullptr) return {};
  return {window};
}

}  // namespace

void MainWindowView::ShowStationWindow() {
  if (!station_)
    station_ = std::make_unique<SecondaryWindow>(model_.StationForm(), model_.GetClock(), Handle(),
                                                 Made(simulator_.get()));
  model_.StationForm().Open();
  station_->Raise();
}

void MainWindowView::SetSimulatorWindow(controls::Window& model) {
  simulator_ =
      std::make_unique<SecondaryWindow>(model, model_.GetClock(), Handle(), Made(station_.get()));
}

void MainWindowView::ShowSimulatorWindow() {
  if (!simulator_) return;
  simulator_->Model().SetShown(true);
  simulator_->Raise();
}

}  // namespace kb::wingui
