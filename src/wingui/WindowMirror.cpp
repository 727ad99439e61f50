#include "wingui/WindowMirror.h"

#include <commctrl.h>

#include <algorithm>
#include <cwctype>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "store/WorkfileName.h"
#include "wingui/Dpi.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr wchar_t kWindowClass[] = L"KeyburnWindow";
constexpr int kFirstId = 1000;
constexpr int kGap = 2;  // kept free between a grown control and the next one
// A radio group's items are this much narrower than its frame (8 on the left).
constexpr int kRadioItemInset = 12;
constexpr int kArrowsWidth = 16;

template <typename Model>
Model* As(controls::Control& control) {
  return dynamic_cast<Model*>(&control);
}

std::wstring WindowText(HWND window) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

void SetText(HWND window, const std::wstring& text) {
  if (WindowText(window) != text) SetWindowTextW(window, text.c_str());
}

// The access key a caption marks with '&' ("&PROGRAM": P), upper case; 0 for none.
wchar_t AccessKey(const std::string& caption) {
  for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != '&') continue;
    if (caption[i + 1] == '&') {
      ++i;
      continue;
    }
    return static_cast<wchar_t>(std::towupper(static_cast<wint_t>(caption[i + 1])));
  }
  return 0;
}

enum class Kind { WordField, Combo, Spin, Check, Radio, Group, Button, Panel, Label, Other };

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR data);

}  // namespace

struct WindowMirror::Mirror {
  controls::Control* control = nullptr;
  Kind kind = Kind::Other;
  HWND handle = nullptr;    // the control, or a radio group's frame
  std::vector<HWND> items;  // a radio group's items
  HWND arrows = nullptr;    // the decimal box's up-down arrows
  HWND inner = nullptr;     // an editable combo box's edit
  HFONT font = nullptr;
  WindowMirror* owner = nullptr;
};

namespace {

SIZE TextSize(HWND window, HFONT font, const std::wstring& text, bool prefix) {
  HDC dc = GetDC(window);
  HGDIOBJ old = SelectObject(dc, font);
  RECT rect{0, 0, 0, 0};
  const std::wstring measured = text.empty() ? L" " : text;
  DrawTextW(dc, measured.c_str(), static_cast<int>(measured.size()), &rect,
            DT_CALCRECT | DT_LEFT | (prefix ? 0U : DT_NOPREFIX));
  SelectObject(dc, old);
  ReleaseDC(window, dc);
  if (text.empty()) rect.right = 0;
  return {rect.right - rect.left, rect.bottom - rect.top};
}

void ShowCombo(WindowMirror::Mirror& mirror) {
  auto& box = static_cast<controls::ComboBox&>(*mirror.control);
  HWND combo = mirror.handle;
  const auto& items = box.Items();
  bool same = static_cast<std::size_t>(SendMessageW(combo, CB_GETCOUNT, 0, 0)) == items.size();
  for (std::size_t i = 0; same && i < items.size(); ++i) {
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, i, 0);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    SendMessageW(combo, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(length));
    same = text == Wide(items[i]);
  }
  if (!same) {
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    for (const auto& item : items)
      SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
  }
  if (SendMessageW(combo, CB_GETCURSEL, 0, 0) != box.ItemIndex())
    SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(box.ItemIndex()), 0);
  if (box.Style() == controls::ComboStyle::DropDown) SetText(combo, Wide(box.Text()));
}

void ShowRadios(WindowMirror::Mirror& mirror) {
  auto& group = static_cast<controls::RadioGroup&>(*mirror.control);
  SetText(mirror.handle, Wide(group.Caption()));
  for (std::size_t i = 0; i < mirror.items.size(); ++i) {
    HWND item = mirror.items[i];
    if (i < group.Items().size()) SetText(item, Wide(group.Items()[i]));
    SendMessageW(item, BM_SETCHECK,
                 static_cast<int>(i) == group.ItemIndex() ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void ShowWordField(WindowMirror::Mirror& mirror) {
  auto& field = static_cast<controls::Edit&>(*mirror.control);
  SendMessageW(mirror.handle, EM_LIMITTEXT, static_cast<WPARAM>(std::max(field.MaxLength(), 0)), 0);
  SetText(mirror.handle, Wide(field.Text()));
  SendMessageW(mirror.handle, EM_SETSEL, static_cast<WPARAM>(field.Caret()), field.Caret());
}

void ShowSpin(WindowMirror::Mirror& mirror) {
  auto& spin = static_cast<controls::SpinEdit&>(*mirror.control);
  SetText(mirror.handle, Wide(spin.Text()));
  SendMessageW(mirror.handle, EM_SETSEL, static_cast<WPARAM>(spin.Anchor()), spin.Caret());
}

// The selection of an edit as the model counts it: anchor and caret.
std::pair<int, int> Selection(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

char ModelKey(WPARAM character) {
  // Letters outside ASCII are never hexadecimal digits: refused like any other.
  return character <= 0x7F ? static_cast<char>(character) : '?';
}

LRESULT WordFieldMessage(WindowMirror::Mirror& mirror, HWND control, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  auto& field = static_cast<controls::Edit&>(*mirror.control);
  switch (message) {
    case WM_CHAR:
      if (wParam == VK_TAB || wParam == VK_ESCAPE) return 0;
      if (!field.Enabled()) return 0;
      field.SetCaret(Selection(control).second);
      field.TypeKey(ModelKey(wParam));
      ShowWordField(mirror);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) return 0;  // no forward delete in a word field
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
      // A field the model has disabled takes no caret.
      if (!field.Enabled()) return 0;
      break;
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case WM_CONTEXTMENU: return 0;
    default: break;
  }
  const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
  if (message == WM_LBUTTONUP || message == WM_MOUSEMOVE || message == WM_KEYDOWN ||
      message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    // The field never holds a selection, which typing could replace.
    const auto [start, end] = Selection(control);
    if (start != end) SendMessageW(control, EM_SETSEL, static_cast<WPARAM>(end), end);
  }
  return result;
}

LRESULT SpinMessage(WindowMirror::Mirror& mirror, HWND control, UINT message, WPARAM wParam,
                    LPARAM lParam) {
  auto& spin = static_cast<controls::SpinEdit&>(*mirror.control);
  auto tellSelection = [&spin, control] {
    const auto [start, end] = Selection(control);
    if (start != spin.SelStart() || end - start != spin.SelLength()) spin.Select(start, end);
  };
  switch (message) {
    case WM_CHAR:
      if (wParam == VK_TAB || wParam == VK_ESCAPE) return 0;
      tellSelection();
      if (wParam == 1) {  // Ctrl+A selects everything
        spin.Select(0, static_cast<int>(spin.Text().size()));
      } else {
        spin.TypeKey(ModelKey(wParam));
      }
      ShowSpin(mirror);
      return 0;
    case WM_KEYDOWN:
      if (wParam == VK_DELETE) {
        tellSelection();
        spin.DeleteKey();
        ShowSpin(mirror);
        return 0;
      }
      if (wParam == VK_UP || wParam == VK_DOWN) {
        spin.Step(wParam == VK_UP ? 1 : -1);
        ShowSpin(mirror);
        return 0;
      }
      break;
    case WM_PASTE:
      tellSelection();
      if (OpenClipboard(control)) {
        if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
          if (const auto* text = static_cast<const wchar_t*>(GlobalLock(data))) {
            spin.Paste(Utf8(text));
            GlobalUnlock(data);
          }
        }
        CloseClipboard();
      }
      ShowSpin(mirror);
      return 0;
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO: return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
      tellSelection();
      spin.Click();
      return result;
    }
    default: break;
  }
  const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
  if (message == WM_LBUTTONUP || message == WM_MOUSEMOVE || message == WM_KEYDOWN) tellSelection();
  return result;
}

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*id*/, DWORD_PTR data) {
  auto& mirror = *reinterpret_cast<WindowMirror::Mirror*>(data);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (mirror.owner->WindowKey(control, message, wParam)) return 0;
      break;
    case WM_SYSCHAR:
      // Access keys are handled at WM_SYSKEYDOWN; the character types nothing.
      return 0;
    case WM_CHAR:
      if (wParam == VK_TAB || wParam == VK_ESCAPE) return 0;
      break;
    case WM_GETDLGCODE: return DefSubclassProc(control, message, wParam, lParam) | DLGC_WANTALLKEYS;
    default: break;
  }
  if (mirror.kind == Kind::WordField && control == mirror.handle)
    return WordFieldMessage(mirror, control, message, wParam, lParam);
  if (mirror.kind == Kind::Spin && control == mirror.handle)
    return SpinMessage(mirror, control, message, wParam, lParam);
  return DefSubclassProc(control, message, wParam, lParam);
}

}  // namespace

WindowMirror::WindowMirror(controls::Window& model, Options options, Hooks hooks)
    : model_(model), hooks_(std::move(hooks)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  static const bool registered = [instance] {
    INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                  ICC_STANDARD_CLASSES | ICC_UPDOWN_CLASS | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &ObjectWindowProc<WindowMirror>;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconW(instance, L"KEYBURN");
    windowClass.hIconSm = windowClass.hIcon;
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = kWindowClass;
    return RegisterClassExW(&windowClass) != 0;
  }();
  (void)registered;
  windowBrush_ = GetSysColorBrush(COLOR_WINDOW);
  faceBrush_ = GetSysColorBrush(COLOR_BTNFACE);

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

  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_,
                             nullptr, instance, nullptr);
  SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(480));

  for (controls::Control* control : model_.Controls())
    if (std::find(options.skip.begin(), options.skip.end(), control) == options.skip.end())
      Make(*control);
  whole_ = true;
  Layout();
  // The key handling and the hints come last, once every control shows its state in its
  // place: every message to a subclassed control passes comctl32's subclass chain, which
  // under Wine asks the wineserver for the window's property each time, thousands of
  // round trips for the messages that making and placing the controls send.
  for (const auto& mirror : mirrors_) Hook(*mirror);
}

WindowMirror::~WindowMirror() {
  // The model outlives the window and keeps its observers: they must not reach it.
  *alive_ = false;
  if (window_ != nullptr) {
    SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
    DestroyWindow(window_);
  }
  for (const MadeFont& made : fonts_) DeleteObject(made.handle);
}

int WindowMirror::Scale(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

HFONT WindowMirror::Font(const controls::Font& font, int width) {
  for (const MadeFont& made : fonts_)
    if (made.font == font && made.width == width) return made.handle;
  // The design's faces: the system's sans serif dialog face and Courier New.
  const bool mono = font.family == "Courier";
  const int height = font.unit == controls::FontSizeUnit::Pixels
                         ? -Scale(font.size)
                         : -MulDiv(font.size, static_cast<int>(dpi_), 72);
  HFONT handle =
      CreateFontW(height, width, 0, 0, font.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                  DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                  (mono ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
                  mono ? L"Courier New" : L"Microsoft Sans Serif");
  fonts_.push_back({font, width, handle});
  return handle;
}

void WindowMirror::Hook(Mirror& m) {
  std::vector<HWND> handles{m.handle};
  handles.insert(handles.end(), m.items.begin(), m.items.end());
  if (m.inner != nullptr) handles.push_back(m.inner);
  if (m.arrows != nullptr) handles.push_back(m.arrows);
  for (HWND handle : handles) {
    SetWindowSubclass(handle, ControlProc, 1, reinterpret_cast<DWORD_PTR>(&m));
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(handle);
    tool.lpszText = LPSTR_TEXTCALLBACKW;
    SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void WindowMirror::Make(controls::Control& control) {
  auto mirror = std::make_unique<Mirror>();
  mirror->control = &control;
  mirror->owner = this;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + mirrors_.size()));
  auto make = [this, instance, id](const wchar_t* windowClass, DWORD style, DWORD exStyle = 0) {
    return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                           window_, id, instance, nullptr);
  };
  if (auto* edit = As<controls::Edit>(control)) {
    mirror->kind = Kind::WordField;
    mirror->handle = make(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    (void)edit;
  } else if (auto* box = As<controls::ComboBox>(control)) {
    mirror->kind = Kind::Combo;
    const bool editable = box->Style() == controls::ComboStyle::DropDown;
    mirror->handle = make(
        WC_COMBOBOXW, WS_VSCROLL | (editable ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST));
    if (editable) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(mirror->handle, &info);
      mirror->inner = info.hwndItem;
      // The workfile box takes no more than a name may hold.
      SendMessageW(mirror->handle, CB_LIMITTEXT, store::kWorkfileNameLength, 0);
    }
  } else if (As<controls::SpinEdit>(control) != nullptr) {
    mirror->kind = Kind::Spin;
    mirror->handle = make(WC_EDITW, ES_LEFT | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE);
    mirror->arrows = make(UPDOWN_CLASSW, UDS_ARROWKEYS);
    SendMessageW(mirror->arrows, UDM_SETRANGE32, 0, 100);
  } else if (As<controls::CheckBox>(control) != nullptr) {
    mirror->kind = Kind::Check;
    mirror->handle = make(WC_BUTTONW, BS_AUTOCHECKBOX);
  } else if (auto* group = As<controls::RadioGroup>(control)) {
    mirror->kind = Kind::Radio;
    mirror->handle = make(WC_BUTTONW, BS_GROUPBOX);
    for (std::size_t i = 0; i < group->Items().size(); ++i)
      mirror->items.push_back(make(WC_BUTTONW, BS_AUTORADIOBUTTON | (i == 0 ? WS_GROUP : 0)));
  } else if (As<controls::Button>(control) != nullptr) {
    mirror->kind = Kind::Button;
    mirror->handle = make(WC_BUTTONW, BS_PUSHBUTTON);
  } else if (As<controls::GroupBox>(control) != nullptr) {
    mirror->kind = Kind::Group;
    mirror->handle = make(WC_BUTTONW, BS_GROUPBOX);
  } else if (As<controls::Panel>(control) != nullptr) {
    mirror->kind = Kind::Panel;
    mirror->handle = make(WC_STATICW, SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX);
  } else if (As<controls::Label>(control) != nullptr) {
    mirror->kind = Kind::Label;
    mirror->handle = make(WC_STATICW, SS_LEFT | SS_NOPREFIX);
  } else {
    return;
  }
  Mirror& m = *mirror;
  mirrors_.push_back(std::move(mirror));

  for (Property p : {Property::Caption, Property::Items, Property::Text, Property::Enabled,
                     Property::Font, Property::TabStop})
    ShowProperty(m, p);
  control.Observe([this, &m, alive = alive_](const controls::Control&, Property p) {
    if (*alive) ShowProperty(m, p);
  });
}

void WindowMirror::ShowProperty(Mirror& m, Property p) {
  controls::Control& control = *m.control;
  switch (p) {
    case Property::Bounds: Place(m); return;
    case Property::Font:
      m.font = Font(control.GetFont());
      SendMessageW(m.handle, WM_SETFONT, reinterpret_cast<WPARAM>(m.font), TRUE);
      for (HWND item : m.items)
        SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(m.font), TRUE);
      Place(m);
      return;
    case Property::Color: InvalidateRect(m.handle, nullptr, TRUE); return;
    case Property::Enabled: {
      if (m.kind == Kind::WordField) {
        // A disabled word field still shows its marks in their colours: it is read-only
        // and takes no caret, where a disabled system edit would grey every mark out.
        SendMessageW(m.handle, EM_SETREADONLY, control.Enabled() ? FALSE : TRUE, 0);
        InvalidateRect(m.handle, nullptr, TRUE);
        if (!control.Enabled() && GetFocus() == m.handle) SetFocus(window_);
        return;
      }
      EnableWindow(m.handle, control.Enabled());
      for (HWND item : m.items) EnableWindow(item, control.Enabled());
      if (m.arrows != nullptr) EnableWindow(m.arrows, control.Enabled());
      return;
    }
    case Property::TabStop: {
      auto set = [&control](HWND handle) {
        auto style = GetWindowLongPtrW(handle, GWL_STYLE);
        style =
            control.TabStop() ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
        SetWindowLongPtrW(handle, GWL_STYLE, style);
      };
      if (m.items.empty()) set(m.handle);
      for (HWND item : m.items) set(item);
      return;
    }
    default: break;
  }
  switch (m.kind) {
    case Kind::WordField:
      if (p == Property::Text || p == Property::Caret || p == Property::MaxLength) ShowWordField(m);
      break;
    case Kind::Spin:
      if (p == Property::Text || p == Property::Value || p == Property::Caret) ShowSpin(m);
      break;
    case Kind::Combo:
      if (p == Property::Items || p == Property::ItemIndex || p == Property::Text) {
        ShowCombo(m);
        if (p == Property::Items) Place(m);
      }
      break;
    case Kind::Radio:
      if (p == Property::Items || p == Property::ItemIndex || p == Property::Caption) {
        ShowRadios(m);
        if (p != Property::ItemIndex) Place(m);
      }
      break;
    case Kind::Check:
      if (p == Property::Caption || p == Property::Checked) {
        auto& box = static_cast<controls::CheckBox&>(control);
        SetText(m.handle, Wide(box.Caption()));
        SendMessageW(m.handle, BM_SETCHECK, box.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
        if (p == Property::Caption) Place(m);
      }
      break;
    case Kind::Button:
      if (p == Property::Caption) {
        SetText(m.handle, Wide(static_cast<controls::Button&>(control).Caption()));
        Place(m);
      }
      break;
    case Kind::Group:
    case Kind::Panel:
    case Kind::Label:
      if (p == Property::Caption) {
        SetText(m.handle, Wide(static_cast<controls::Captioned&>(control).Caption()));
        Place(m);
      }
      break;
    case Kind::Other: break;
  }
}

int WindowMirror::NeededWidth(const Mirror& m) {
  controls::Control& control = *m.control;
  const int check = static_cast<int>(GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi_)) + Scale(6);
  switch (m.kind) {
    case Kind::Button:
      return TextSize(m.handle, m.font, Wide(static_cast<controls::Button&>(control).Caption()),
                      true)
                 .cx +
             Scale(8);
    case Kind::Check:
      return TextSize(m.handle, m.font, Wide(static_cast<controls::CheckBox&>(control).Caption()),
                      true)
                 .cx +
             check;
    case Kind::Radio: {
      auto& group = static_cast<controls::RadioGroup&>(control);
      int widest = TextSize(m.handle, m.font, Wide(group.Caption()), true).cx + Scale(16);
      for (const auto& item : group.Items())
        widest =
            std::max(widest, static_cast<int>(TextSize(m.handle, m.font, Wide(item), true).cx) +
                                 check + Scale(kRadioItemInset));
      return widest;
    }
    case Kind::Combo: {
      auto& box = static_cast<controls::ComboBox&>(control);
      // An editable box holds names typed by the operator: no width is enough for all.
      if (box.Style() == controls::ComboStyle::DropDown) return 0;
      int widest = 0;
      for (const auto& item : box.Items())
        widest =
            std::max(widest, static_cast<int>(TextSize(m.handle, m.font, Wide(item), false).cx));
      // The box's frame and arrow, as the system lays them out around its text.
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(m.handle, &info);
      RECT outline{};
      GetWindowRect(m.handle, &outline);
      const int frame = (outline.right - outline.left) - (info.rcItem.right - info.rcItem.left);
      return widest + frame + Scale(2);
    }
    case Kind::Group:
      return TextSize(m.handle, m.font, Wide(static_cast<controls::Captioned&>(control).Caption()),
                      false)
                 .cx +
             Scale(16);
    case Kind::Panel:
    case Kind::Label:
      return TextSize(m.handle, m.font, Wide(static_cast<controls::Captioned&>(control).Caption()),
                      false)
                 .cx +
             (m.kind == Kind::Panel ? Scale(6) : 0);
    default: return 0;
  }
}

void WindowMirror::Place(Mirror& m) {
  // Not yet made whole: while the window is being made, each control is placed once,
  // by the Layout() that follows, not again for each property it is first given.
  if (m.font == nullptr || !whole_) return;
  if (m.kind == Kind::WordField || m.kind == Kind::Spin) {
    // Four characters of a word field's font fill its design width: thin margins, set
    // again after each font, which brings the system's wider ones back.
    SendMessageW(m.handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
  }
  const controls::Rect& b = m.control->Bounds();
  const int left = Scale(b.left);
  const int top = Scale(b.top);
  int width = Scale(b.width);
  int height = Scale(b.height);
  if (m.kind == Kind::Label) {
    // A label takes the size of its text.
    const SIZE size = TextSize(m.handle, m.font,
                               Wide(static_cast<controls::Label&>(*m.control).Caption()), false);
    width = size.cx + 1;
    height = size.cy;
  } else {
    if (HFONT own = Font(m.control->GetFont()); m.font != own) {
      m.font = own;
      SendMessageW(m.handle, WM_SETFONT, reinterpret_cast<WPARAM>(m.font), FALSE);
    }
    // A text that does not fit grows its control to the right, up to the next control
    // that shares its rows or the window's edge, never below its design width.
    RECT client{};
    GetClientRect(window_, &client);
    int edge = client.right - 1 - Scale(kGap);
    for (const auto& other : mirrors_) {
      if (other.get() == &m || other->font == nullptr) continue;
      const controls::Rect& o = other->control->Bounds();
      RECT rect{};
      GetWindowRect(other->handle, &rect);
      MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
      const int otherTop = Scale(o.top);
      const int otherBottom = other->kind == Kind::Label ? rect.bottom : otherTop + Scale(o.height);
      const bool sharesRows = otherTop < top + height && otherBottom > top;
      if (sharesRows && Scale(o.left) > left)
        edge = std::min(edge, Scale(o.left) - 1 - Scale(kGap));
    }
    const int widest = std::max(edge - left + 1, width);
    // A box measures its frame and arrow at its design width first.
    if (m.kind == Kind::Combo) MoveWindow(m.handle, left, top, width, height + Scale(200), FALSE);
    int needed = NeededWidth(m);
    controls::Font face = m.control->GetFont();
    if (needed > widest && face.bold) {
      // Where even the free space is not enough, the lighter face of the font: the
      // system has no narrow face on every Windows.
      face.bold = false;
      m.font = Font(face);
      SendMessageW(m.handle, WM_SETFONT, reinterpret_cast<WPARAM>(m.font), FALSE);
      needed = NeededWidth(m);
    }
    if (needed > widest) {
      // Where not even that fits, the same face drawn narrower, as a narrow face would
      // be: its characters made as much narrower as the room is short, then a pixel
      // at a time until the text fits.
      HDC dc = GetDC(m.handle);
      HGDIOBJ old = SelectObject(dc, m.font);
      TEXTMETRICW metrics{};
      GetTextMetricsW(dc, &metrics);
      SelectObject(dc, old);
      ReleaseDC(m.handle, dc);
      for (int average = MulDiv(metrics.tmAveCharWidth, widest, needed);
           needed > widest && average > 1; --average) {
        m.font = Font(face, average);
        SendMessageW(m.handle, WM_SETFONT, reinterpret_cast<WPARAM>(m.font), FALSE);
        needed = NeededWidth(m);
      }
    }
    width = std::clamp(needed, width, widest);
  }
  switch (m.kind) {
    case Kind::Combo:
      // The box's window holds its open list too.
      MoveWindow(m.handle, left, top, width, height + Scale(200), TRUE);
      SendMessageW(m.handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), height - Scale(6));
      break;
    case Kind::Spin:
      MoveWindow(m.handle, left, top, width - Scale(kArrowsWidth), height, TRUE);
      MoveWindow(m.arrows, left + width - Scale(kArrowsWidth), top, Scale(kArrowsWidth), height,
                 TRUE);
      break;
    case Kind::Radio: {
      MoveWindow(m.handle, left, top, width, height, TRUE);
      const int count = static_cast<int>(m.items.size());
      if (count == 0) break;
      const int caption = Scale(14);
      const int row = (height - caption - Scale(4)) / count;
      for (int i = 0; i < count; ++i)
        MoveWindow(m.items[static_cast<std::size_t>(i)], left + Scale(8), top + caption + i * row,
                   width - Scale(kRadioItemInset), row, TRUE);
      break;
    }
    default: MoveWindow(m.handle, left, top, width, height, TRUE); break;
  }
}

void WindowMirror::Layout() {
  // Labels first: the controls beside them may only grow up to them.
  for (const auto& m : mirrors_) {
    m->font = Font(m->control->GetFont());
    SendMessageW(m->handle, WM_SETFONT, reinterpret_cast<WPARAM>(m->font), FALSE);
    for (HWND item : m->items)
      SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(m->font), FALSE);
  }
  for (const auto& m : mirrors_)
    if (m->kind == Kind::Label) Place(*m);
  for (const auto& m : mirrors_)
    if (m->kind != Kind::Label) Place(*m);
  InvalidateRect(window_, nullptr, TRUE);
}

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

HFONT WindowMirror::FontOf(HWND control) const {
  const Mirror* m = MirrorOf(control);
  return m != nullptr ? m->font : nullptr;
}

HWND WindowMirror::HandleOf(const controls::Control& control) const {
  const Mirror* m = MirrorOf(control);
  return m != nullptr ? m->handle : nullptr;
}

std::wstring WindowMirror::TooltipOf(HWND control) const {
  const Mirror* m = MirrorOf(control);
  if (m == nullptr || !model_.ShowHint()) return {};
  return Wide(hooks_.hint ? hooks_.hint(*m->control) : m->control->Hint());
}

bool WindowMirror::WindowKey(HWND from, UINT message, WPARAM key) {
  const bool alt = message == WM_SYSKEYDOWN;
  if (!alt && key == VK_TAB) {
    MoveFocus(from, GetKeyState(VK_SHIFT) < 0);
    return true;
  }
  if (!alt && key == VK_ESCAPE) {
    // Escape closes a box's open list first; only otherwise it presses the cancel button.
    for (const auto& m : mirrors_)
      if (m->kind == Kind::Combo && SendMessageW(m->handle, CB_GETDROPPEDSTATE, 0, 0) != 0)
        return false;
    for (controls::Control* control : model_.Controls())
      if (auto* button = As<controls::Button>(*control); button != nullptr && button->Cancel())
        button->Click();
    return true;
  }
  if (!alt && hooks_.key && hooks_.key(key)) return true;
  if (alt && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
    // The access key presses the enabled control whose caption marks it; a disabled
    // one's key does nothing.
    const auto letter = static_cast<wchar_t>(key);
    for (const auto& m : mirrors_) {
      controls::Control& control = *m->control;
      if (!control.Enabled()) continue;
      if (auto* button = As<controls::Button>(control);
          button && AccessKey(button->Caption()) == letter) {
        button->Click();
        return true;
      }
      if (auto* box = As<controls::CheckBox>(control); box && AccessKey(box->Caption()) == letter) {
        SetFocus(m->handle);
        box->Click();
        return true;
      }
      if (auto* group = As<controls::RadioGroup>(control)) {
        for (std::size_t i = 0; i < group->Items().size(); ++i) {
          if (AccessKey(group->Items()[i]) != letter) continue;
          SetFocus(m->items[i]);
          group->Click(static_cast<int>(i));
          return true;
        }
      }
    }
    return true;  // an Alt key with no control types nothing
  }
  (void)from;
  return false;
}

void WindowMirror::MoveFocus(HWND from, bool backwards) {
  // The tab stops in the model's order; a radio group is one stop, at its chosen item.
  std::vector<std::pair<Mirror*, HWND>> stops;
  for (const auto& m : mirrors_) {
    if (!m->control->TabStop()) continue;
    HWND target = m->handle;
    if (m->kind == Kind::Radio && !m->items.empty()) {
      const int index = static_cast<controls::RadioGroup&>(*m->control).ItemIndex();
      target = m->items[static_cast<std::size_t>(
          std::clamp(index, 0, static_cast<int>(m->items.size()) - 1))];
    }
    stops.emplace_back(m.get(), target);
  }
  if (stops.empty()) return;
  const Mirror* current = MirrorOf(from);
  std::size_t at = stops.size();
  for (std::size_t i = 0; i < stops.size(); ++i)
    if (stops[i].first == current) at = i;
  const std::size_t count = stops.size();
  for (std::size_t step = 1; step <= count; ++step) {
    std::size_t next = 0;
    if (at == count)
      next = backwards ? count - step : step - 1;
    else
      next = backwards ? (at + count * 2 - step) % count : (at + step) % count;
    if (stops[next].first->control->Enabled()) {
      SetFocus(stops[next].second);
      if (stops[next].first->kind == Kind::WordField || stops[next].first->kind == Kind::Spin)
        SendMessageW(stops[next].second, EM_SETSEL, 0, -1);
      return;
    }
  }
}

void WindowMirror::Command(HWND from, WORD code) {
  Mirror* m = MirrorOf(from);
  if (m == nullptr) return;
  controls::Control& control = *m->control;
  switch (m->kind) {
    case Kind::Button:
      if (code == BN_CLICKED) static_cast<controls::Button&>(control).Click();
      break;
    case Kind::Check:
      if (code == BN_CLICKED) {
        auto& box = static_cast<controls::CheckBox&>(control);
        box.Click();
        SendMessageW(m->handle, BM_SETCHECK, box.Checked() ? BST_CHECKED : BST_UNCHECKED, 0);
      }
      break;
    case Kind::Radio:
      if (code == BN_CLICKED) {
        for (std::size_t i = 0; i < m->items.size(); ++i)
          if (m->items[i] == from)
            static_cast<controls::RadioGroup&>(control).Click(static_cast<int>(i));
        ShowRadios(*m);
      }
      break;
    case Kind::Combo: {
      auto& box = static_cast<controls::ComboBox&>(control);
      if (code == CBN_SELCHANGE) {
        box.OperatorSelect(static_cast<int>(SendMessageW(m->handle, CB_GETCURSEL, 0, 0)));
        ShowCombo(*m);
      } else if (code == CBN_EDITCHANGE) {
        box.OperatorType(Utf8(WindowText(m->handle)));
      }
      break;
    }
    default: break;
  }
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
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lParam);
      if (header->code == TTN_GETDISPINFOW) {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        tipText_ = TooltipOf(reinterpret_cast<HWND>(header->idFrom));
        info->lpszText = tipText_.data();
        return 0;
      }
      if (header->code == UDN_DELTAPOS) {
        if (Mirror* m = MirrorOf(header->hwndFrom); m != nullptr && m->kind == Kind::Spin) {
          const auto* change = reinterpret_cast<const NMUPDOWN*>(lParam);
          static_cast<controls::SpinEdit&>(*m->control).Step(change->iDelta > 0 ? 1 : -1);
          ShowSpin(*m);
        }
        return 1;  // the arrows change nothing themselves
      }
      return 0;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORSTATIC: {
      auto dc = reinterpret_cast<HDC>(wParam);
      Mirror* m = MirrorOf(reinterpret_cast<HWND>(lParam));
      // Buttons, check boxes and the radio group draw as the system draws them.
      if (m == nullptr || m->kind == Kind::Radio || m->kind == Kind::Check) break;
      const controls::Control& control = *m->control;
      const controls::Color text = control.GetFont().color;
      COLORREF color = GetSysColor(COLOR_WINDOWTEXT);
      if (text == controls::Color::Red) color = RGB(255, 0, 0);
      if (text == controls::Color::Black) color = RGB(0, 0, 0);
      SetTextColor(dc, color);
      const bool white = (m->kind == Kind::WordField && control.Enabled()) ||
                         m->kind == Kind::Spin || control.GetColor() == controls::Color::Window;
      SetBkColor(dc, GetSysColor(white ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(white ? windowBrush_ : faceBrush_);
    }
    case WM_PRINTCLIENT: {
      // Themed buttons and radio items paint the window's background behind them.
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, faceBrush_);
      return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (WindowKey(window_, message, wParam)) return 0;
      break;
    case WM_SYSCHAR: return 0;
    case WM_DPICHANGED: {
      const auto& bounds = model_.Bounds();
      dpi_ = FollowDpiChange(window_, wParam, lParam, bounds.width, bounds.height);
      // The fonts of the old DPI go once every control draws with those of the new.
      std::vector<MadeFont> old;
      old.swap(fonts_);
      Layout();
      for (const MadeFont& made : old) DeleteObject(made.handle);
      SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scale(480));
      return 0;
    }
    default: break;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace kb::wingui
