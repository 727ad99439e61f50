#include "wingui/WindowMirror.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Edit.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "controls/SpinEdit.h"
#include "controls/TextFit.h"
#include "wingui/Dpi.h"
#include "wingui/HintTips.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr wchar_t kWindowClass[] = L"KeyburnWindow";
constexpr int kFirstId = 1000;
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

using controls::Key;

bool Held(int virtualKey) { return GetKeyState(virtualKey) < 0; }

// The model's key for a WM_KEYDOWN or WM_SYSKEYDOWN. Backspace and Enter come with the
// WM_CHAR that follows them, as every typed character does; Key::None for the keys the
// model leaves to the control.
controls::KeyEvent KeyDown(UINT message, WPARAM virtualKey, LPARAM data) {
  controls::KeyEvent key{.shift = Held(VK_SHIFT), .ctrl = Held(VK_CONTROL)};
  // Alt held: bit 29 of a system key's data (F10 is a system key without Alt).
  key.alt = message == WM_SYSKEYDOWN ? (data & (LPARAM{1} << 29)) != 0 : Held(VK_MENU);
  switch (virtualKey) {
    case VK_TAB: key.key = Key::Tab; break;
    case VK_ESCAPE: key.key = Key::Escape; break;
    case VK_DELETE: key.key = Key::Delete; break;
    case VK_INSERT: key.key = Key::Insert; break;
    case VK_LEFT: key.key = Key::Left; break;
    case VK_RIGHT: key.key = Key::Right; break;
    case VK_UP: key.key = Key::Up; break;
    case VK_DOWN: key.key = Key::Down; break;
    case VK_HOME: key.key = Key::Home; break;
    case VK_END: key.key = Key::End; break;
    case VK_PRIOR: key.key = Key::PageUp; break;
    case VK_NEXT: key.key = Key::PageDown; break;
    default:
      if (virtualKey >= VK_F1 && virtualKey <= VK_F12) {
        key.key =
            static_cast<Key>(static_cast<int>(Key::F1) + static_cast<int>(virtualKey - VK_F1));
      } else if (((virtualKey >= 'A' && virtualKey <= 'Z') ||
                  (virtualKey >= '0' && virtualKey <= '9')) &&
                 key.ctrl != key.alt) {
        // A letter or digit with Ctrl or with Alt: the key's own letter.
        key.key = Key::Character;
        key.character = static_cast<char32_t>(virtualKey);
      }
      break;
  }
  return key;
}

// The model's key for a WM_CHAR in a word field or the number box; Key::None for the
// control characters that come after keys the model had already (Tab, Escape,
// Ctrl+letter).
controls::KeyEvent TypedKey(WPARAM character) {
  controls::KeyEvent key{.shift = Held(VK_SHIFT), .ctrl = Held(VK_CONTROL), .alt = Held(VK_MENU)};
  if (character == VK_BACK)
    key.key = Key::Backspace;
  else if (character == VK_RETURN)
    key.key = Key::Enter;
  else if (character >= 0x20)
    key = {.key = Key::Character,
           .character = static_cast<char32_t>(character),
           .shift = key.shift,
           .ctrl = key.ctrl,
           .alt = key.alt};
  return key;
}

LRESULT WordFieldMessage(WindowMirror::Mirror& mirror, HWND control, UINT message, WPARAM wParam,
                         LPARAM lParam) {
  auto& field = static_cast<controls::Edit&>(*mirror.control);
  switch (message) {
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
  switch (message) {
    case WM_PASTE:  // from the edit's menu
      mirror.owner->TellCaret(mirror);
      spin.Paste(mirror.owner->ClipboardText());
      return 0;
    case WM_CUT:
    case WM_COPY:
      mirror.owner->TellCaret(mirror);
      if (message == WM_CUT)
        spin.Cut(*mirror.owner);
      else
        spin.Copy(*mirror.owner);
      return 0;
    case WM_CLEAR:
    case WM_UNDO: return 0;
    case WM_LBUTTONDOWN: {
      const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
      mirror.owner->TellCaret(mirror);
      spin.Click();
      return result;
    }
    default: break;
  }
  const LRESULT result = DefSubclassProc(control, message, wParam, lParam);
  if (message == WM_LBUTTONUP || message == WM_MOUSEMOVE) mirror.owner->TellCaret(mirror);
  return result;
}

LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                             UINT_PTR /*id*/, DWORD_PTR data) {
  auto& mirror = *reinterpret_cast<WindowMirror::Mirror*>(data);
  const bool field =
      (mirror.kind == Kind::WordField || mirror.kind == Kind::Spin) && control == mirror.handle;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (mirror.owner->PressKey(&mirror, KeyDown(message, wParam, lParam))) return 0;
      break;
    case WM_SYSCHAR:
      // Alt keys were the model's at WM_SYSKEYDOWN; the character types nothing.
      return 0;
    case WM_CHAR:
      if (field) {
        // Every character of the model's fields is the model's.
        mirror.owner->PressKey(&mirror, TypedKey(wParam));
        return 0;
      }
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

  tips_ = std::make_unique<HintTips>(window_, [this](HWND control) { return TooltipOf(control); });
  tooltip_ = tips_->Handle();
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

bool WindowMirror::Mirrors(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  return std::wstring_view(name) == kWindowClass;
}

int WindowMirror::Scale(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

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
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, Font(regular));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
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

void WindowMirror::Hook(Mirror& m) {
  std::vector<HWND> handles{m.handle};
  handles.insert(handles.end(), m.items.begin(), m.items.end());
  if (m.inner != nullptr) handles.push_back(m.inner);
  if (m.arrows != nullptr) handles.push_back(m.arrows);
  for (HWND handle : handles) {
    SetWindowSubclass(handle, ControlProc, 1, reinterpret_cast<DWORD_PTR>(&m));
    tips_->Add(handle, handle == m.handle && (m.kind == Kind::Radio || m.kind == Kind::Group));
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
      SendMessageW(mirror->handle, CB_LIMITTEXT, static_cast<WPARAM>(box->MaxLength()), 0);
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
      if (p == Property::MaxLength && m.inner != nullptr)
        SendMessageW(m.handle, CB_LIMITTEXT,
                     static_cast<WPARAM>(static_cast<controls::ComboBox&>(control).MaxLength()), 0);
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

int WindowMirror::ToDesign(int pixels) const {
  const int dpi = static_cast<int>(dpi_);
  return (pixels * 96 + dpi - 1) / dpi;
}

RECT WindowMirror::PlaceOf(HWND control) const {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void WindowMirror::SetFace(Mirror& m, HFONT font) {
  if (m.font == font) return;
  m.font = font;
  SendMessageW(m.handle, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  for (HWND item : m.items) SendMessageW(item, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

void WindowMirror::SizeLabel(Mirror& m) {
  const controls::Rect& b = m.control->Bounds();
  const SIZE size =
      TextSize(m.handle, m.font, Wide(static_cast<controls::Label&>(*m.control).Caption()), false);
  MoveWindow(m.handle, Scale(b.left), Scale(b.top), size.cx + 1, size.cy, TRUE);
}

controls::FitWindow WindowMirror::FitWindow() const {
  controls::FitWindow window{model_.Bounds().width, {}, model_.AlikeGroups()};
  for (const auto& m : mirrors_) {
    controls::Rect rect = m->control->Bounds();
    if (m->kind == Kind::Label) {
      const RECT shown = PlaceOf(m->handle);
      rect.width = ToDesign(shown.right - shown.left);
      rect.height = ToDesign(shown.bottom - shown.top);
    }
    window.items.push_back({m->control, rect});
  }
  return window;
}

controls::MeasureText WindowMirror::Measuring() {
  return [this](const controls::Control& control, const controls::Font& face) {
    Mirror* m = MirrorOf(control);
    if (m == nullptr) return 0;
    SetFace(*m, Font(face));
    return ToDesign(NeededWidth(*m));
  };
}

void WindowMirror::Show(const std::vector<controls::FittedControl>& fitted) {
  for (const controls::FittedControl& one : fitted) {
    Mirror* m = MirrorOf(*one.control);
    if (m == nullptr) continue;
    SetFace(*m, Font(one.face));
    const RECT before = PlaceOf(m->handle);
    MoveTo(*m, one.place);
    Repaint(*m, before);
  }
}

void WindowMirror::Repaint(const Mirror& m, const RECT& before) {
  // A control drawn as its text was set, before it took its new size, keeps parts of
  // that picture otherwise; and where it lay before, the window's background is bare.
  const RECT after = PlaceOf(m.handle);
  if (EqualRect(&before, &after) != FALSE) {
    InvalidateRect(m.handle, nullptr, TRUE);
    for (HWND item : m.items) InvalidateRect(item, nullptr, TRUE);
    return;
  }
  RECT both{};
  UnionRect(&both, &before, &after);
  RedrawWindow(window_, &both, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void WindowMirror::MoveTo(Mirror& m, const controls::Rect& place) {
  if (m.kind == Kind::WordField || m.kind == Kind::Spin) {
    // Four characters of a word field's font fill its design width: thin margins, set
    // again after each font, which brings the system's wider ones back.
    SendMessageW(m.handle, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELONG(1, 1));
  }
  const int left = Scale(place.left);
  const int top = Scale(place.top);
  const int width = Scale(place.width);
  const int height = Scale(place.height);
  switch (m.kind) {
    case Kind::Label: break;  // sized to its text (SizeLabel)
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

void WindowMirror::Place(Mirror& m) {
  // Not yet made whole: while the window is being made, each control is placed once,
  // by the Layout() that follows, not again for each property it is first given.
  if (m.font == nullptr || !whole_) return;
  if (m.kind != Kind::Label) {
    Show(controls::FitTextsOf(FitWindow(), *m.control, Measuring()));
    return;
  }
  // A label takes the size of its text; the others are fitted again only where its new
  // size changes their room.
  SetFace(m, Font(m.control->GetFont()));
  const RECT before = PlaceOf(m.handle);
  SizeLabel(m);
  Repaint(m, before);
  const RECT after = PlaceOf(m.handle);
  auto design = [this](const RECT& r) {
    return controls::Rect{r.left, r.top, ToDesign(r.right - r.left), ToDesign(r.bottom - r.top)};
  };
  if (controls::ChangesRoomOfOthers(design(before), design(after)))
    Show(controls::FitTexts(FitWindow(), Measuring()));
}

void WindowMirror::Layout() {
  // Every control in its design face at its design place, where a box measures its
  // frame and arrow; labels sized to their texts, as the others may only grow up to
  // them; then each control where the text fit puts it.
  for (const auto& m : mirrors_) {
    SetFace(*m, Font(m->control->GetFont()));
    if (m->kind == Kind::Label)
      SizeLabel(*m);
    else
      MoveTo(*m, m->control->Bounds());
  }
  Show(controls::FitTexts(FitWindow(), Measuring()));
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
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
  return Wide(m->control->Hint());
}

HWND WindowMirror::TipShowing() const { return tips_->Showing(); }

std::wstring WindowMirror::TipText() const { return tips_->ShownText(); }

void WindowMirror::TellCaret(Mirror& m) {
  const auto [start, end] = Selection(m.handle);
  if (m.kind == Kind::WordField) static_cast<controls::Edit&>(*m.control).SetCaret(end);
  if (m.kind != Kind::Spin) return;
  auto& spin = static_cast<controls::SpinEdit&>(*m.control);
  if (start != spin.SelStart() || end - start != spin.SelLength()) spin.Select(start, end);
}

bool WindowMirror::PressKey(Mirror* from, const controls::KeyEvent& key) {
  if (key.key == controls::Key::None) return false;
  // The operator may have moved the caret with the mouse since the last key.
  if (from != nullptr) TellCaret(*from);
  return model_.PressKey(key, from != nullptr ? from->control : nullptr, *this);
}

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
      } else if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
        box.SetDropped(code == CBN_DROPDOWN);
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
      if (PressKey(nullptr, KeyDown(message, wParam, lParam))) return 0;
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
