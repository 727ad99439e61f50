#include "wingui/SecondaryWindow.h"

#include <commctrl.h>

#include <optional>
#include <string>

#include "controls/Timer.h"
#include "wingui/Subclass.h"

namespace kb::wingui {
namespace {

// Posted once the system has moved the window to a monitor of another DPI.
constexpr UINT kPlaceAfterNewDpi = WM_APP + 20;
constexpr UINT_PTR kFirstTimerId = 100;

controls::Rect RectOf(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::wstring TitleOf(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The first two words of a title: the maker's and the chip's names, the same in every
// language of the main window.
std::wstring FirstWords(const std::wstring& title) {
  const std::size_t start = title.find_first_not_of(L' ');
  if (start == std::wstring::npos) return {};
  const std::size_t first = title.find(L' ', start);
  if (first == std::wstring::npos) return title.substr(start);
  const std::size_t second = title.find(L' ', title.find_first_not_of(L' ', first));
  return title.substr(start, second == std::wstring::npos ? std::wstring::npos : second - start);
}

}  // namespace

SecondaryWindow::SecondaryWindow(controls::Window& model, const controls::Clock& clock, HWND main,
                                 std::vector<const SecondaryWindow*> before)
    : model_(model), main_(main), before_(std::move(before)) {
  WindowMirror::Options options;
  options.owner = main_;
  options.atDesignPlace = false;  // placed beside the main window below
  std::vector<controls::Timer*> timers;
  for (controls::Control* control : model_.Controls()) {
    if (auto* timer = dynamic_cast<controls::Timer*>(control)) {
      timers.push_back(timer);
      options.skip.push_back(timer);
    }
  }
  WindowMirror::Hooks hooks;
  hooks.message = [this](UINT message, WPARAM wParam, LPARAM lParam) {
    return Message(message, wParam, lParam);
  };
  mirror_ = std::make_unique<WindowMirror>(model_, std::move(options), std::move(hooks));
  RECT frame{};
  GetWindowRect(Handle(), &frame);
  size_ = {frame.right - frame.left, frame.bottom - frame.top};
  UINT_PTR id = kFirstTimerId;
  for (controls::Timer* timer : timers)
    timers_.push_back(std::make_unique<TimerDriver>(*timer, clock, Handle(), id++));
  AddSubclass(main_, &MainWindowProc, reinterpret_cast<UINT_PTR>(this),
              reinterpret_cast<DWORD_PTR>(this));
  PlaceBesideMain();
  model_.Observe([this, alive = alive_](const controls::Control&, controls::Property p) {
    if (*alive && p == controls::Property::Visible) FollowShown(true);
  });
  // A window shown with the program leaves the keyboard in the main window.
  FollowShown(false);
}

std::optional<LRESULT> SecondaryWindow::Message(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!mirror_) return std::nullopt;  // the window is being made
  switch (message) {
    case WM_CLOSE: model_.SetShown(false); return 0;
    case WM_TIMER:
      for (const auto& driver : timers_)
        if (driver->Id() == wParam) driver->Fire();
      return 0;
    case WM_WINDOWPOSCHANGED:
      WindowMoved(*reinterpret_cast<const WINDOWPOS*>(lParam));
      return std::nullopt;
    case WM_DPICHANGED:
      newDpi_ = true;
      PostMessageW(Handle(), kPlaceAfterNewDpi, 0, 0);
      return std::nullopt;
    case kPlaceAfterNewDpi:
      newDpi_ = false;
      PlaceBesideMain();
      return 0;
    default: return std::nullopt;
  }
}

SecondaryWindow::~SecondaryWindow() {
  *alive_ = false;
  RemoveSubclass(main_, &MainWindowProc, reinterpret_cast<UINT_PTR>(this));
  timers_.clear();
  mirror_.reset();  // while what its messages reach is still here
}

LRESULT CALLBACK SecondaryWindow::MainWindowProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR /*id*/, DWORD_PTR data) {
  if (message == WM_WINDOWPOSCHANGED) {
    const auto& position = *reinterpret_cast<const WINDOWPOS*>(lParam);
    if ((position.flags & SWP_NOMOVE) == 0 || (position.flags & SWP_NOSIZE) == 0)
      reinterpret_cast<SecondaryWindow*>(data)->PlaceBesideMain();
  }
  return CallNextProc(window, message, wParam, lParam);
}

void SecondaryWindow::PlaceBesideMain() {
  if (newDpi_) return;  // placed once the window has its new size
  HWND window = Handle();
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(main_, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  RECT main{};
  RECT own{};
  GetWindowRect(main_, &main);
  GetWindowRect(window, &own);
  const controls::Rect frame = RectOf(own);
  const controls::Rect screen = RectOf(monitor.rcWork);
  const std::optional<controls::Point> place = placement_.Place(
      RectOf(main), frame.width, frame.height, screen, TakenBefore(RectOf(main), screen));
  if (!place) return;
  placing_ = true;
  SetWindowPos(window, nullptr, place->x, place->y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  placing_ = false;
}

std::optional<controls::Rect> SecondaryWindow::FrameFor(const controls::Rect& main,
                                                        const controls::Rect& screen) const {
  std::optional<controls::Rect> shown;
  if (IsWindowVisible(Handle())) {
    RECT own{};
    GetWindowRect(Handle(), &own);
    shown = RectOf(own);
  }
  return controls::TakenFrame(main, shown, placement_.Following(), screen,
                              TakenBefore(main, screen));
}

std::vector<controls::Rect> SecondaryWindow::TakenBefore(const controls::Rect& main,
                                                         const controls::Rect& screen) const {
  return controls::FramesTaken(
      before_, [&](const SecondaryWindow& other) { return other.FrameFor(main, screen); });
}

void SecondaryWindow::WindowMoved(const WINDOWPOS& position) {
  const bool resized =
      (position.flags & SWP_NOSIZE) == 0 && (position.cx != size_.cx || position.cy != size_.cy);
  if ((position.flags & SWP_NOSIZE) == 0) size_ = {position.cx, position.cy};
  if (placing_ || newDpi_) return;
  if (resized) {
    // A new size is the system's (the window cannot be sized by hand): the place
    // beside the main window changes with it.
    PlaceBesideMain();
    return;
  }
  if ((position.flags & SWP_NOMOVE) == 0) placement_.Moved({{position.x, position.y}});
}

void SecondaryWindow::FollowShown(bool activate) {
  HWND window = Handle();
  if (model_.Shown() == (IsWindowVisible(window) != FALSE)) return;
  if (!model_.Shown()) {
    ShowWindow(window, SW_HIDE);
    return;
  }
  PlaceBesideMain();
  ShowWindow(window, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
  if (!activate) return;
  Raise();
  // The keyboard starts at the window's first control that takes it.
  for (controls::Control* control : model_.Controls()) {
    if (control->TabStop() && control->Enabled()) {
      if (HWND handle = mirror_->HandleOf(*control)) SetFocus(handle);
      break;
    }
  }
}

void SecondaryWindow::Raise() {
  if (IsWindowVisible(Handle())) SetForegroundWindow(Handle());
}

void PlaceForInstance(HWND main) {
  wchar_t className[64] = {};
  GetClassNameW(main, className, 64);
  const std::wstring words = FirstWords(TitleOf(main));
  RECT own{};
  GetWindowRect(main, &own);
  // Another instance's main window: a window of the same class that no window owns
  // (the Station and simulator windows have the main window as their owner) and whose
  // title names the same maker and chip.
  std::vector<controls::Point> others;
  for (HWND other = FindWindowExW(nullptr, nullptr, className, nullptr); other != nullptr;
       other = FindWindowExW(nullptr, other, className, nullptr)) {
    if (other == main || GetWindow(other, GW_OWNER) != nullptr) continue;
    if (FirstWords(TitleOf(other)) != words) continue;
    RECT rect{};
    GetWindowRect(other, &rect);
    others.push_back({rect.left, rect.top});
  }
  const controls::Point design{own.left, own.top};
  const controls::Point place =
      controls::InstancePlace(design, controls::FreeInstanceSlot(design, others));
  if (place == design) return;
  SetWindowPos(main, nullptr, place.x, place.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace kb::wingui
