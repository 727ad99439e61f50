#include "wingui/WindowMirror.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "controls/TextFit.h"
#include "wingui/Dpi.h"
#include "wingui/HintTips.h"
#include "wingui/MirrorParts.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr wchar_t kWindowClass[] = L"KeyburnWindow";

// The class of every mirrored window, registered with the common controls' classes once.
void RegisterWindowClass(HINSTANCE instance) {
  static const bool registered = [instance] {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ObjectWindowProc<WindowMirror>;
    windowClass.cbWndExtra = kObjectWindowExtra;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"KEYBURN");
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
}

COLORREF TextColor(controls::Color color) {
  if (color == controls::Color::Red) return RGB(255, 0, 0);
  if (color == controls::Color::Black) return RGB(0, 0, 0);
  return GetSysColor(COLOR_WINDOWTEXT);
}

}  // namespace

WindowMirror::WindowMirror(controls::Window& model, const Options& options, Hooks hooks)
    : model_(model), hooks_(std::move(hooks)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(instance);
  windowBrush_ = GetSysColorBrush(COLOR_WINDOW);
  faceBrush_ = GetSysColorBrush(COLOR_BTNFACE);
  // Every text is measured here: a memory DC needs no trip to the window system for
  // each text, as a window's DC does.
  measuring_ = CreateCompatibleDC(nullptr);

  const auto& bounds = model_.Bounds();
  const int left = options.atDesignPlace ? bounds.left : CW_USEDEFAULT;
  const int top = options.atDesignPlace ? bounds.top : CW_USEDEFAULT;
  // Not WS_CLIPCHILDREN: the window paints its background under a group's frame,
  // which leaves its inside to the window.
  window_ = CreateWindowExW(WS_EX_CONTROLPARENT, kWindowClass, Wide(model_.Caption()).c_str(),
                            options.style, left, top, bounds.width, bounds.height, options.owner,
                            nullptr, instance, this);
  dpi_ = DpiOf(window_);
  SizeClientArea(window_, bounds.width, bounds.height, dpi_);

  model_.Observe([this, alive = alive_](const controls::Control&, Property p) {
    if (*alive && p == Property::Caption) SetText(window_, Wide(model_.Caption()));
  });

  tips_ = std::make_unique<HintTips>(window_, [this](HWND control) { return TooltipOf(control); });
  tips_->SetMaxWidth(Scale(480));

  MakeAll(options.skip);
}

void WindowMirror::MakeAll(const std::vector<const controls::Control*>& skip) {
  for (controls::Control* control : model_.Controls()) {
    if (std::find(skip.begin(), skip.end(), control) != skip.end()) continue;
    if (auto made = MakeMirror(*control, *this, static_cast<int>(mirrors_.size()))) {
      made->font = Font(control->GetFont());
      mirrors_.push_back(std::move(made));
    }
  }
  // The text fit first, so that every control is made where it stays and in the face it
  // draws with. A box's frame and arrow, which its width adds to its widest item, are
  // measured on the window's first box, made at its design place for that.
  for (const auto& m : mirrors_) {
    if (!m->MeasuredOnItsWindow()) continue;
    m->Create(Pixels(m->control->Bounds()));
    boxFrame_ = MeasureBoxFrame(m->handle);
    break;
  }
  const std::vector<controls::FittedControl> fitted = controls::FitTexts(FitWindow(), Measuring());
  for (std::size_t i = 0; i < mirrors_.size(); ++i) Make(*mirrors_[i], fitted[i]);
  whole_ = true;
  // The key handling and the hints come last, once every control shows its state in its
  // place: every message to a subclassed control passes its subclass chain, and the
  // messages that making the controls send need none of it.
  for (const auto& mirror : mirrors_) Hook(*mirror);
  AddTips();
}

void WindowMirror::Make(Mirror& m, const controls::FittedControl& fitted) {
  const RECT place = m.SizedToText() ? LabelPlace(m) : Pixels(fitted.place);
  if (m.handle == nullptr) m.Create(place);
  // Told its face once it has its window, then placed again: a box's height and a
  // field's margins follow its font.
  m.font = nullptr;
  SetFace(m, Font(fitted.face));
  m.MoveTo(place);
  for (Property p :
       {Property::Caption, Property::Items, Property::Text, Property::Enabled, Property::TabStop})
    ShowProperty(m, p);
  m.control->Observe([this, &m, alive = alive_](const controls::Control&, Property p) {
    if (*alive) ShowProperty(m, p);
  });
}

WindowMirror::~WindowMirror() {
  // The model outlives the window and keeps its observers: they must not reach it.
  *alive_ = false;
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, kObjectOffset, 0);
    DestroyWindow(window_);
  }
  if (measuring_ != nullptr) DeleteDC(measuring_);
  for (const MadeFont& made : fonts_) DeleteObject(made.handle);
}

bool WindowMirror::Mirrors(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return std::wstring_view(name) == kWindowClass;
}

HFONT WindowMirror::Font(const controls::Font& font) {
  for (const MadeFont& made : fonts_)
    if (made.font == font) return made.handle;
  // The design's faces: the system's sans serif dialog face and Courier New. Not every
  // Windows has a narrow face: the narrow face is the regular one with its characters
  // made as much narrower as a narrow face's are.
  int width = 0;
  if (font.narrow) {
    controls::Font regular = font;
    regular.narrow = false;
    HGDIOBJ old = SelectObject(measuring_, Font(regular));
    TEXTMETRICW metrics{};
    GetTextMetricsW(measuring_, &metrics);
    SelectObject(measuring_, old);
    width = MulDiv(metrics.tmAveCharWidth, controls::kNarrowWidthPercent, 100);
  }
  const bool mono = font.family == "Courier";
  const int height = font.unit == controls::FontSizeUnit::Pixels
                         ? -Scale(font.size)
                         : -MulDiv(font.size, static_cast<int>(dpi_), 72);
  HFONT handle =
      CreateFontW(height, width, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                  DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                  (mono ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
                  mono ? L"Courier New" : L"Microsoft Sans Serif");
  fonts_.push_back({font, handle});
  return handle;
}

void WindowMirror::ShowProperty(Mirror& m, Property p) {
  switch (p) {
    case Property::Bounds: Place(m); return;
    case Property::Font:
      SetFace(m, Font(m.control->GetFont()));
      Place(m);
      return;
    case Property::Color:
      if (Showing(m.handle)) InvalidateRect(m.handle, nullptr, TRUE);
      return;
    case Property::Enabled: m.ShowEnabled(); return;
    case Property::TabStop: ShowTabStop(m); return;
    default:
      if (m.Show(p)) Place(m);
      return;
  }
}

void WindowMirror::ShowTabStop(const Mirror& m) {
  const bool tabStop = m.control->TabStop();
  auto set = [tabStop](HWND handle) {
    const auto style = GetWindowLongPtrW(handle, GWL_STYLE);
    const auto shown =
        tabStop ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
    if (shown != style) SetWindowLongPtrW(handle, GWL_STYLE, shown);
  };
  // A radio group's items take the keyboard, not its frame.
  if (m.items.empty()) set(m.handle);
  for (HWND item : m.items) set(item);
}

// Finds the record by any of its windows: control, inner edit, arrows or radio item. The result is
// null for the window itself. The handle given must not be null, as unset arrows and inner edits
// are null too.
WindowMirror::Mirror* WindowMirror::MirrorOf(HWND control) const {
  for (const auto& m : mirrors_) {
    if (m->handle == control || m->inner == control || m->arrows == control) return m.get();
    for (HWND item : m->items)
      if (item == control) return m.get();
  }
  return nullptr;
}

WindowMirror::Mirror* WindowMirror::MirrorOf(const controls::Control& control) const {
  for (const auto& m : mirrors_)
    if (m->control == &control) return m.get();
  return nullptr;
}

// Besides the plain name, a suffix reaches the parts: "_arrows" for a decimal box's arrows, and a
// number counted from 0 for radio items, so "X_2" is the third item of X. An unknown name gives
// null.
HWND WindowMirror::ControlHandle(std::string_view name) const {
  for (const auto& m : mirrors_) {
    const std::string& own = m->control->Name();
    if (name == own) return m->handle;
    if (name == own + "_arrows") return m->arrows;
    for (std::size_t i = 0; i < m->items.size(); ++i)
      if (name == own + "_" + std::to_string(i)) return m->items[i];
  }
  return nullptr;
}

// The font in use now, which may be the lighter or narrower one Place settled on instead of the
// model's.
HFONT WindowMirror::FontOf(HWND control) const {
  const Mirror* m = MirrorOf(control);
  return m != nullptr ? m->font : nullptr;
}

// Null for a control without a system window, such as one the owner asked to skip.
HWND WindowMirror::HandleOf(const controls::Control& control) const {
  const Mirror* m = MirrorOf(control);
  return m != nullptr ? m->handle : nullptr;
}

std::wstring WindowMirror::TooltipOf(HWND control) const {
  const Mirror* m = MirrorOf(control);
  if (m == nullptr || !model_.ShowHint()) return {};
  return Wide(m->control->Hint());
}

HWND WindowMirror::TipShowing() const { return tips_->Showing(); }

HWND WindowMirror::Tooltip() const { return tips_->Handle(); }

std::wstring WindowMirror::TipText() const { return tips_->ShownText(); }

std::string WindowMirror::ClipboardText() {
  std::string text;
  if (!OpenClipboard(window_)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = Utf8(wide);
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void WindowMirror::CopyToClipboard(const std::string& text) {
  const std::wstring wide = Wide(text);
  if (!OpenClipboard(window_)) return;
  EmptyClipboard();
  const std::size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    if (void* place = GlobalLock(data)) {
      std::memcpy(place, wide.c_str(), bytes);
      GlobalUnlock(data);
      if (SetClipboardData(CF_UNICODETEXT, data) == nullptr) GlobalFree(data);
    } else {
      GlobalFree(data);
    }
  }
  CloseClipboard();
}

void WindowMirror::MoveFocus(controls::Control& control, int item) {
  const Mirror* m = MirrorOf(control);
  if (m == nullptr) return;
  HWND target = m->handle;
  if (item >= 0 && static_cast<std::size_t>(item) < m->items.size())
    target = m->items[static_cast<std::size_t>(item)];
  SetFocus(target);
}

void WindowMirror::Command(HWND from, WORD code) {
  if (Mirror* m = MirrorOf(from)) m->Command(from, code);
}

LRESULT WindowMirror::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
  if (hooks_.message)
    if (const std::optional<LRESULT> handled = hooks_.message(message, wParam, lParam))
      return *handled;
  switch (message) {
    case WM_CLOSE: return 0;  // the owner's hook says what the close does
    case WM_COMMAND:
      if (lParam != 0) Command(reinterpret_cast<HWND>(lParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY: return Notify(lParam);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC:
      if (HBRUSH brush = Paint(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam)))
        return reinterpret_cast<LRESULT>(brush);
      break;
    case WM_PRINTCLIENT: {
      // Themed buttons and radio items paint the window's background behind them.
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, faceBrush_);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (PressKey(nullptr, KeyDown(message, wParam, lParam))) return 0;
      break;
    case WM_SYSCHAR: return 0;
    case WM_DPICHANGED: FollowDpi(wParam, lParam); return 0;
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

LRESULT WindowMirror::Notify(LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header->code != UDN_DELTAPOS) return 0;
  if (Mirror* m = MirrorOf(header->hwndFrom); m != nullptr && header->hwndFrom == m->arrows) {
    const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
    m->Step(change->iDelta > 0 ? 1 : -1);
  }
  return 1;  // the arrows change nothing themselves
}

HBRUSH WindowMirror::Paint(HDC dc, HWND control) const {
  const Mirror* m = MirrorOf(control);
  if (m == nullptr) return nullptr;
  const Mirror::Background background = m->Paints();
  // Buttons, check boxes and the radio group draw as the system draws them.
  if (background == Mirror::Background::System) return nullptr;
  SetTextColor(dc, TextColor(m->control->GetFont().color));
  const bool white = background == Mirror::Background::Window;
  SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
  return white ? windowBrush_ : faceBrush_;
}

void WindowMirror::FollowDpi(WPARAM wParam, LPARAM lParam) {
  const auto& bounds = model_.Bounds();
  dpi_ = FollowDpiChange(window_, wParam, lParam, bounds.width, bounds.height);
  // The fonts of the old DPI go once every control draws with those of the new.
  std::vector<MadeFont> old;
  old.swap(fonts_);
  Layout();
  for (const MadeFont& made : old) DeleteObject(made.handle);
  tips_->SetMaxWidth(Scale(480));
}

}  // namespace kb::wingui
