#include "wingui/StationWindow.h"

#include <commctrl.h>

#include <memory>

#include "app/StationOptions.h"
#include "store/AtomicFile.h"
#include "texts/StationTexts.h"
#include "texts/window/MessagePanel.h"
#include "wingui/Wide.h"

namespace kb::wingui {
namespace {

using texts::StationText;

constexpr wchar_t kWindowClass[] = L"KeyburnStationWindow";
constexpr int kWidth = 420;
constexpr int kHeight = 250;

void SetTip(HWND tooltip, HWND owner, HWND control, std::string_view text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = owner;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  std::wstring wide = Wide(text);
  tool.lpszText = wide.data();
  SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

}  // namespace

StationWindow::StationWindow(app::TKbrn& model, HWND owner) : model_(model) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &StationWindow::WindowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"KEYBURN");
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, L"", kStyle, CW_USEDEFAULT,
                            CW_USEDEFAULT, kWidth, kHeight, owner, nullptr, instance, this);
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

  auto make = [this, instance, scale](const wchar_t* windowClass, DWORD style, int x, int y,
                                      int width, int height) {
    HWND control = CreateWindowExW(0, windowClass, L"", WS_CHILD | WS_VISIBLE | style, scale(x),
                                   scale(y), scale(width), scale(height), window_, nullptr,
                                   GetModuleHandleW(nullptr), nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    (void)instance;
    return control;
  };
  advanceSerial_ = make(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 10, 396, 22);
  autoProgram_ = make(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 34, 396, 22);
  refuseRecordedSerial_ = make(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 58, 396, 22);
  journal_ = make(WC_BUTTONW, BS_AUTOCHECKBOX | WS_TABSTOP, 12, 82, 396, 22);
  counters_ = make(WC_BUTTONW, BS_GROUPBOX, 12, 110, 396, 92);
  good_ = make(WC_STATICW, SS_LEFT | SS_NOPREFIX, 24, 130, 372, 20);
  failed_ = make(WC_STATICW, SS_LEFT | SS_NOPREFIX, 24, 152, 372, 20);
  mismatches_ = make(WC_STATICW, SS_LEFT | SS_NOPREFIX, 24, 174, 372, 20);
  close_ = make(WC_BUTTONW, BS_PUSHBUTTON | WS_TABSTOP, 308, 212, 100, 28);
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, instance, nullptr);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, scale(400));

  model_.Clan.Observe([this](const controls::Control&, controls::Property property) {
    if (alive_ && property == controls::Property::ItemIndex) ShowTexts();
  });
  model_.Session.Observe([this] {
    if (alive_) ShowCounters();
  });
  ShowTexts();
  ShowOptions();
}

StationWindow::~StationWindow() {
  // The model outlives the window and keeps its observers: they must not reach it.
  alive_ = false;
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
  DeleteObject(font_);
}

void StationWindow::Show() {
  ShowWindow(window_, SW_SHOW);
  SetForegroundWindow(window_);
  SetFocus(advanceSerial_);
}

HWND StationWindow::ControlHandle(std::string_view name) const {
  if (name == "StationAdvanceSerial") return advanceSerial_;
  if (name == "StationAutoProgram") return autoProgram_;
  if (name == "StationRefuseRecordedSerial") return refuseRecordedSerial_;
  if (name == "StationJournal") return journal_;
  if (name == "StationCounters") return counters_;
  if (name == "StationGood") return good_;
  if (name == "StationFailed") return failed_;
  if (name == "StationMismatches") return mismatches_;
  if (name == "StationClose") return close_;
  return nullptr;
}

void StationWindow::ShowTexts() {
  const texts::Language language = texts::CurrentLanguage(model_);
  auto text = [language](StationText which) { return texts::StationTextIn(which, language); };
  SetWindowTextW(window_, Wide(text(StationText::WindowTitle)).c_str());
  const std::pair<HWND, std::pair<StationText, StationText>> captioned[] = {
      {advanceSerial_, {StationText::AdvanceSerial, StationText::AdvanceSerialHint}},
      {autoProgram_, {StationText::AutoProgram, StationText::AutoProgramHint}},
      {refuseRecordedSerial_,
       {StationText::RefuseRecordedSerial, StationText::RefuseRecordedSerialHint}},
      {journal_, {StationText::Journal, StationText::JournalHint}},
      {counters_, {StationText::Counters, StationText::CountersHint}},
      {close_, {StationText::Close, StationText::CloseHint}}};
  for (const auto& [control, texts] : captioned) {
    SetWindowTextW(control, Wide(text(texts.first)).c_str());
    SetTip(tooltip_, window_, control, text(texts.second));
  }
  ShowCounters();
}

void StationWindow::ShowOptions() {
  const app::StationOptions& options = model_.Station;
  auto show = [](HWND box, bool checked) {
    SendMessageW(box, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  };
  show(advanceSerial_, options.advanceSerial);
  show(autoProgram_, options.autoProgram);
  show(refuseRecordedSerial_, options.refuseRecordedSerial);
  show(journal_, options.journal);
}

void StationWindow::ShowCounters() {
  const texts::Language language = texts::CurrentLanguage(model_);
  const auto show = [language](HWND label, StationText which, int count) {
    SetWindowTextW(label,
                   Wide(texts::StationTextWith(which, language, std::to_string(count))).c_str());
  };
  show(good_, StationText::Good, model_.Session.Good());
  show(failed_, StationText::Failed, model_.Session.Failed());
  show(mismatches_, StationText::Mismatches, model_.Session.Mismatches());
}

void StationWindow::OptionClicked() {
  app::StationOptions& options = model_.Station;
  auto checked = [](HWND box) { return SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED; };
  options.advanceSerial = checked(advanceSerial_);
  options.autoProgram = checked(autoProgram_);
  options.refuseRecordedSerial = checked(refuseRecordedSerial_);
  options.journal = checked(journal_);
  // A file that cannot be written is reported as any other file of the program; the
  // option is in force for this session either way.
  if (const store::WriteResult written =
          app::WriteStationOptions(app::StationOptionsFile(model_.GetHost().workDir), options);
      !written.Ok())
    texts::ShowFileNotWritten(model_, written.error);
}

LRESULT CALLBACK StationWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    static_cast<StationWindow*>(create->lpCreateParams)->window_ = window;
  }
  auto* station = reinterpret_cast<StationWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (station == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return station->Handle(message, wParam, lParam);
}

LRESULT StationWindow::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const auto from = reinterpret_cast<HWND>(lParam);
      if (HIWORD(wParam) != BN_CLICKED) return 0;
      if (from == close_ || LOWORD(wParam) == IDCANCEL) {
        ShowWindow(window_, SW_HIDE);
      } else if (from != nullptr) {
        OptionClicked();
      }
      return 0;
    }
    case WM_CLOSE: ShowWindow(window_, SW_HIDE); return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kb::wingui
