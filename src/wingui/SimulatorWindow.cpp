#include "wingui/SimulatorWindow.h"

#include <commctrl.h>

#include <string>

#include "card/WordText.h"
#include "sim/FaultChoices.h"
#include "wingui/Wide.h"

namespace kb::wingui {
namespace {

constexpr wchar_t kWindowClass[] = L"KeyburnSimulatorWindow";
constexpr UINT_PTR kRefreshTimer = 1;
constexpr int kWidth = 380;
constexpr int kHeight = 470;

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
    windowClass.lpfnWndProc = &SimulatorWindow::WindowProc;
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
                      main.top, kWidth, kHeight, nullptr, nullptr, instance, this);
  const UINT dpi = GetDpiForWindow(window_) == 0 ? 96 : GetDpiForWindow(window_);
  auto scale = [dpi](int pixels) { return MulDiv(pixels, static_cast<int>(dpi), 96); };
  RECT frame{0, 0, scale(kWidth), scale(kHeight)};
  AdjustWindowRectExForDpi(&frame, kStyle, FALSE, WS_EX_CONTROLPARENT, dpi);
  SetWindowPos(window_, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  SystemParametersInfoForDpi(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0, dpi);
  font_ = CreateFontIndirectW(&metrics.lfMessageFont);
  LOGFONTW mono = metrics.lfMessageFont;
  wcscpy_s(mono.lfFaceName, L"Courier New");
  mono.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
  mono_ = CreateFontIndirectW(&mono);

  auto make = [this, instance, scale](const wchar_t* windowClass, const wchar_t* text, DWORD style,
                                      int x, int y, int width, int height, HFONT font) {
    HWND control =
        CreateWindowExW(style & WS_BORDER ? WS_EX_CLIENTEDGE : 0, windowClass, text,
                        WS_CHILD | WS_VISIBLE | (style & ~static_cast<DWORD>(WS_BORDER)), scale(x),
                        scale(y), scale(width), scale(height), window_, nullptr, instance, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    return control;
  };
  make(WC_BUTTONW, L"Card slot", BS_GROUPBOX, 8, 4, 364, 338, font_);
  slot_ = make(WC_STATICW, L"", SS_LEFT, 18, 24, 344, 18, font_);
  insert_ =
      make(WC_BUTTONW, L"&Insert blank card", BS_PUSHBUTTON | WS_TABSTOP, 18, 46, 168, 26, font_);
  remove_ = make(WC_BUTTONW, L"&Remove card", BS_PUSHBUTTON | WS_TABSTOP, 194, 46, 168, 26, font_);
  words_ = make(WC_STATICW, L"", SS_LEFT, 18, 80, 344, 256, mono_);
  make(WC_BUTTONW, L"Fault for the next replies", BS_GROUPBOX, 8, 346, 364, 118, font_);
  make(WC_STATICW, L"Fault:", SS_LEFT, 18, 368, 50, 18, font_);
  fault_ =
      make(WC_COMBOBOXW, L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 70, 364, 292, 300, font_);
  for (const std::string_view name : sim::kFaultChoices)
    SendMessageW(fault_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(name).c_str()));
  SendMessageW(fault_, CB_SETCURSEL, 0, 0);
  SendMessageW(fault_, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(scale(300)), 0);
  make(WC_STATICW, L"Delay (ms):", SS_LEFT, 18, 400, 110, 18, font_);
  delay_ = make(WC_EDITW, std::to_wstring(sim::kDefaultFaultDelayMs).c_str(),
                ES_NUMBER | WS_BORDER | WS_TABSTOP, 130, 396, 100, 24, font_);
  make(WC_STATICW, L"Card error number:", SS_LEFT, 18, 432, 110, 18, font_);
  errorNumber_ = make(WC_EDITW, std::to_wstring(sim::kDefaultCardErrorNumber).c_str(),
                      ES_NUMBER | WS_BORDER | WS_TABSTOP, 130, 428, 100, 24, font_);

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

LRESULT CALLBACK SimulatorWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<SimulatorWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* simulator = reinterpret_cast<SimulatorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (simulator == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return simulator->Handle(message, wParam, lParam);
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
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kb::wingui
