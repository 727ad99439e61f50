#include "wingui/MainWindowView.h"

#include <initializer_list>
#include <optional>

#include "app/SessionEnd.h"
#include "app/StartFocus.h"
#include "app/StationWindow.h"
#include "store/window/WorkfileControls.h"
#include "wingui/StationWindow.h"
#include "wingui/TimerDriver.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr UINT kPlaceStartFocus = WM_APP + 1;
constexpr UINT_PTR kRunTimer = 1;

}  // namespace

MainWindowView::MainWindowView(app::TKbrn& model) : model_(model) {
  WindowMirror::Options options;
  options.style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  options.skip = {&model_.Tsht};
  WindowMirror::Hooks hooks;
  hooks.hint = [this](const controls::Control& control) { return HintOf(control); };
  hooks.message = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return OwnMessage(message, wParam, lParam);
  };
  mirror_ = std::make_unique<WindowMirror>(model_, std::move(options), std::move(hooks));
  // The model's F9 and F7 show these windows.
  model_.OnShowStationWindow = [this] { ShowStationWindow(); };
  model_.OnShowSimulatorWindow = [this] { ShowSimulatorWindow(); };

  // The keyboard's first place (app::PlaceStartFocus) is looked for once each handler
  // that may have enabled it has finished, from the states it left.
  auto queue = [this, alive = alive_] {
    if (*alive && model_.Focus() == nullptr)
      PostMessageW(mirror_->Handle(), kPlaceStartFocus, 0, 0);
  };
  for (controls::Control* control : std::initializer_list<controls::Control*>{
           &model_.Ens0, &model_.Bfst, &model_.Bprr, &model_.Bnxt, &model_.Blst, &model_.Ccdf}) {
    control->Observe([queue](const controls::Control&, Property p) {
      if (p == Property::Enabled) queue();
    });
  }
  model_.RGem.Observe([queue](const controls::Control&, Property p) {
    if (p == Property::ItemIndex) queue();
  });
  queue();

  timerDriver_ =
      std::make_unique<TimerDriver>(model_.Tsht, model_.GetClock(), mirror_->Handle(), kRunTimer);
}

MainWindowView::~MainWindowView() {
  *alive_ = false;
  model_.OnShowStationWindow = nullptr;
  model_.OnShowSimulatorWindow = nullptr;
  station_.reset();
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
    case kPlaceStartFocus: PlaceStartFocus(); return 0;
    default: return std::nullopt;
  }
}

std::string MainWindowView::HintOf(const controls::Control& control) const {
  if (&control == &model_.Ccdf) return store::WorkfileBoxHint(model_);
  std::string hint = control.Hint();
  if (&control == &model_.Cpsp) {
    // The port box names the device its chosen port opens.
    const auto& hints = model_.Cpsp.ItemHints();
    const int index = model_.Cpsp.ItemIndex();
    if (index >= 0 && static_cast<std::size_t>(index) < hints.size() &&
        !hints[static_cast<std::size_t>(index)].empty())
      hint += (hint.empty() ? "" : "\n") + hints[static_cast<std::size_t>(index)];
  }
  return hint;
}

LRESULT MainWindowView::QueryEndSession(LPARAM flags) {
  const std::string reason = app::LeaveAtSessionEnd(model_);
  leaveAsked_ = true;
  if ((flags & ENDSESSION_CRITICAL) != 0) return TRUE;  // a critical end waits for nobody
  ShutdownBlockReasonCreate(mirror_->Handle(), Wide(reason).c_str());
  return FALSE;
}

void MainWindowView::PlaceStartFocus() {
  if (model_.Focus() != nullptr) return;
  if (controls::Control* placed = app::PlaceStartFocus(model_))
    if (HWND handle = mirror_->HandleOf(*placed)) SetFocus(handle);
}

void MainWindowView::ShowStationWindow() {
  if (!station_) station_ = std::make_unique<StationWindow>(model_, mirror_->Handle());
  model_.StationForm().Open();
  station_->Raise();
}

void MainWindowView::ShowSimulatorWindow() {
  if (simulator_ == nullptr) return;
  ShowWindow(simulator_, SW_SHOW);
  SetForegroundWindow(simulator_);
}

}  // namespace kb::wingui
