#include "wingui/SimulatorWindow.h"

#include <commctrl.h>

#include <algorithm>
#include <string>

#include "card/WordText.h"
#include "sim/FaultChoices.h"
#include "wingui/Dpi.h"
#include "wingui/Wide.h"

namespace kb::wingui {
namespace {

constexpr wchar_t kWindowClass[] = L"KeyburnSimulatorWindow";
constexpr UINT_PTR kRefreshTimer = 1;

// Moves the window as little as needed to lie wholly in its monitor's work area: at a
// high DPI there may be no room beside the main window, and then it goes over it.
void KeepOnMonitor(HWND window) {
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  if (!GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& work = monitor.rcWork;
  RECT place{};
  GetWindowRect(window, &place);
  const LONG width = place.right - place.left;
  const LONG height = place.bottom - place.top;
  const LONG left = std::max(work.left, std::min(place.left, work.right - width));
  const LONG top = std::max(work.top, std::min(place.top, work.bottom - height));
  SetWindowPos(window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int Number(HWND edit) {
  wchar_t text[16] = {};
  GetWindowTextW(edit, text, 16);
  return static_cast<int>(std::wcstol(text, nullptr, 10));
}

}  // namespace

SimulatorWindow::SimulatorWindow(sim::SimulatedProgrammer& programmer, int port, HWND owner)
    : programmer_(programmer) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ObjectWindowProc<SimulatorWindow>;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"KEYBURN");
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  const std::wstring title = L"Simulated programmer on COM" + std::to_wstring(port);
  // Beside the main window, on its right.
  RECT main{};
  GetWindowRect(owner, &main);
  window_ =
      CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, title.c_str(), kStyle, main.right + 8,
                      main.top, kDesignWidth, kDesignHeight, nullptr, nullptr, instance, this);
  dpi_ = DpiOf(window_);
  SizeClientArea(window_, kDesignWidth, kDesignHeight, dpi_);
  KeepOnMonitor(window_);

  auto make = [this, instance](const wchar_t* windowClass, const wchar_t* text, DWORD style,
                               DesignPlace design, bool mono = false) {
    HWND control = CreateWindowExW(style & WS_BORDER ? WS_EX_CLIENTEDGE : 0, windowClass, text,
                                   WS_CHILD | WS_VISIBLE | (style & ~static_cast<DWORD>(WS_BORDER)),
                                   0, 0, 0, 0, window_, nullptr, instance, nullptr);
    placed_.push_back({control, design, mono});
    return control;
  };
  make(WC_BUTTONW, L"Card slot", BS_GROUPBOX, {8, 4, 364, 338});
  slot_ = make(WC_STATICW, L"", SS_LEFT, {18, 24, 344, 18});
  insert_ = make(WC_BUTTONW, L"&Insert blank card", BS_PUSHBUTTON | WS_TABSTOP, {18, 46, 168, 26});
  remove_ = make(WC_BUTTONW, L"&Remove card", BS_PUSHBUTTON | WS_TABSTOP, {194, 46, 168, 26});
  words_ = make(WC_STATICW, L"", SS_LEFT, {18, 80, 344, 256}, true);
  make(WC_BUTTONW, L"Fault for the next replies", BS_GROUPBOX, {8, 346, 364, 118});
  make(WC_STATICW, L"Fault:", SS_LEFT, {18, 368, 50, 18});
  // The box's height is its open list's.
  fault_ = make(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, {70, 364, 292, 300});
  for (const std::string_view name : sim::kFaultChoices)
    SendMessageW(fault_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
  SendMessageW(fault_, CB_SETCURSEL, 0, 0);
  make(WC_STATICW, L"Delay (ms):", SS_LEFT, {18, 400, 110, 18});
  delay_ = make(WC_EDITW, std::to_wstring(sim::kDefaultFaultDelayMs).c_str(),
                ES_NUMBER | WS_BORDER | WS_TABSTOP, {130, 396, 100, 24});
  make(WC_STATICW, L"Card error number:", SS_LEFT, {18, 432, 110, 18});
  errorNumber_ = make(WC_EDITW, std::to_wstring(sim::kDefaultCardErrorNumber).c_str(),
                      ES_NUMBER | WS_BORDER | WS_TABSTOP, {130, 428, 100, 24});
  MakeFonts();
  Layout();

  programmer_.SetObserver([this] { Refresh(); });
  // The device catches up with the clock only when called; a slow refresh shows work
  // that finished while the main window was quiet.
  SetTimer(window_, kRefreshTimer, 250, nullptr);
  Refresh();
}

SimulatorWindow::~SimulatorWindow() {
  programmer_.SetObserver(nullptr);
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  DeleteObject(font_);
  DeleteObject(mono_);
}

void SimulatorWindow::MakeFonts() {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi_);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  LOGFONTW mono = metrics.lfMessageFont;
  wcscpy_s(mono.lfFaceName, L"Courier New");
  mono.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  mono_ = CreateFontIndirectW(&mono);
}

void SimulatorWindow::Layout() {
  auto scale = [this](int pixels) { return ScaleToDpi(pixels, dpi_); };
  for (const Placed& p : placed_) {
    MoveWindow(p.control, scale(p.design.left), scale(p.design.top), scale(p.design.width),
               scale(p.design.height), TRUE);
    SendMessageW(p.control, WM_SETFONT, reinterpret_cast<WPARAM>(p.mono ? mono_ : font_), TRUE);
  }
  SendMessageW(fault_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(scale(300)), 0);
}

void SimulatorWindow::Show() { ShowWindow(window_, SW_SHOWNOACTIVATE); }

HWND SimulatorWindow::ControlHandle(std::string_view name) const {
  if (name == "SimSlot") return slot_;
  if (name == "SimInsert") return insert_;
  if (name == "SimRemove") return remove_;
  if (name == "SimWords") return words_;
  if (name == "SimFault") return fault_;
  if (name == "SimDelay") return delay_;
  if (name == "SimErrorNumber") return errorNumber_;
  return nullptr;
}

void SimulatorWindow::ApplyFault() {
  const int number =
      std::clamp(Number(errorNumber_), sim::kFirstCardErrorNumber, sim::kLastCardErrorNumber);
  const int delay = std::clamp(Number(delay_), 0, sim::kMaxFaultDelayMs);
  programmer_.SetFaults(
      sim::FaultsFor(static_cast<int>(SendMessageW(fault_, CB_GETCURSEL, 0, 0)), delay, number));
}

void SimulatorWindow::Refresh() {
  const auto& card = programmer_.Card();
  if (!card) {
    SetWindowTextW(slot_, L"No card in the slot.");
    SetWindowTextW(words_, L"");
    return;
  }
  bool blank = true;
  for (std::uint16_t word : *card) blank = blank && word == 0;
  SetWindowTextW(slot_,
                 blank ? L"A blank card is in the slot." : L"A programmed card is in the slot.");
  std::wstring text;
  for (std::size_t i = 0; i < card->size(); ++i) {
    std::wstring name = Wide(sim::kCardWordNames[i]);
    name.resize(16, L' ');
    text += name + Wide(card::FormatWordText((*card)[i])) + L"\r\n";
  }
  SetWindowTextW(words_, text.c_str());
}

LRESULT SimulatorWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto from = reinterpret_cast<HWND>(lParam);
      const WORD code = HIWORD(wParam);
      if (from == insert_ && code == BN_CLICKED) programmer_.InsertBlankCard();
      if (from == remove_ && code == BN_CLICKED) programmer_.RemoveCard();
      if ((from == fault_ && code == CBN_SELCHANGE) ||
          ((from == delay_ || from == errorNumber_) && code == EN_CHANGE))
        ApplyFault();
      return 0;
    }
    case WM_TIMER:
      if (wParam == kRefreshTimer) programmer_.Update();
      return 0;
    case WM_CLOSE: ShowWindow(window_, SW_HIDE); return 0;  // F7 in Keyburn shows it again
    case WM_DPICHANGED: {
      dpi_ = FollowDpiChange(window_, wParam, lParam, kDesignWidth, kDesignHeight);
      const HFONT oldFont = font_;
      const HFONT oldMono = mono_;
      MakeFonts();
      Layout();
      DeleteObject(oldFont);
      DeleteObject(oldMono);
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kb::wingui
