// The mirrors of the controls the operator clicks or reads: a combo box, a check box, a
// radio group (a BS_GROUPBOX frame with a radio button an item), a push button, and the
// captioned controls (a group box, a sunken panel, a label). Each kind's class says
// which system controls it is made of, how it shows the model's properties, how wide
// its texts need it and how it is placed; the window's part common to every kind is
// the base class's.

#include <windows.h>
// The common controls' header needs the system's types first.
#include <commctrl.h>

#include <algorithm>

#include "controls/Button.h"
#include "controls/CheckBox.h"
#include "controls/ComboBox.h"
#include "controls/Panel.h"
#include "controls/RadioGroup.h"
#include "wingui/MirrorParts.h"
#include "wingui/Subclass.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;
using Mirror = WindowMirror::Mirror;

namespace {

constexpr int kFirstId = 1000;
// A radio group's items are this much narrower than its frame (8 on the left).
constexpr int kRadioItemInset = 12;
// A combo box's window holds its open list: this much below the box.
constexpr int kListHeight = 200;

// The room a check box's or a radio button's mark takes before its text.
int MarkWidth(const Mirror& mirror) {
  return static_cast<int>(GetSystemMetricsForDpi(SM_CXMENUCHECK, mirror.owner->Dpi())) +
         mirror.Scale(6);
}

int TextWidth(HDC measuring, const Mirror& mirror, const std::string& text, bool prefix) {
  return TextSize(measuring, mirror.font, Wide(text), prefix).cx;
}

WPARAM CheckState(bool checked) { return checked ? BST_CHECKED : BST_UNCHECKED; }

bool Editable(const controls::ComboBox& box) {
  return box.Style() == controls::ComboStyle::DropDown;
}

class ComboMirror final : public KindMirror<controls::ComboBox> {
 public:
  ComboMirror(controls::ComboBox& box, WindowMirror& window, int number)
      : KindMirror(box, window, number,
                   {.windowClass = WC_COMBOBOXW,
                    .style = WS_VSCROLL | StateStyle(box) |
                             (Editable(box) ? CBS_DROPDOWN | CBS_AUTOHSCROLL : CBS_DROPDOWNLIST),
                    .extraHeight = kListHeight}) {}

  void Create(const RECT& place) override {
    KindMirror::Create(place);
    asked_ = place;
    asked_.bottom += Scale(kListHeight);
    if (Editable(model_)) {
      COMBOBOXINFO info{};
      info.cbSize = sizeof(info);
      GetComboBoxInfo(handle, &info);
      inner = info.hwndItem;
      LimitText();
    }
  }

  [[nodiscard]] bool MeasuredOnItsWindow() const override { return !Editable(model_); }

  bool Show(Property p) override {
    if (p == Property::Items || p == Property::ItemIndex || p == Property::Text) ShowItems();
    if (p == Property::MaxLength && inner != nullptr) LimitText();
    return p == Property::Items;
  }

  [[nodiscard]] int NeededWidth(HDC measuring) const override {
    // An editable box holds names typed by the operator: no width is enough for all.
    if (Editable(model_)) return 0;
    int widest = 0;
    for (const auto& item : model_.Items())
      widest = std::max(widest, TextWidth(measuring, *this, item, false));
    // The box's frame and arrow, as the system lays them out around its text; before
    // the box is made, as they are around the window's first box.
    const int frame = handle != nullptr ? MeasureBoxFrame(handle) : owner->BoxFrame();
    return widest + frame + Scale(2);
  }

  void MoveTo(const RECT& place) override {
    // The box's window holds its open list too. Its own rectangle is the box's, without
    // the list: the place asked for last tells whether it moves.
    const int height = place.bottom - place.top;
    const RECT asked{place.left, place.top, place.right, place.bottom + Scale(kListHeight)};
    if (EqualRect(&asked, &asked_) == FALSE) {
      asked_ = asked;
      MoveWindow(handle, asked.left, asked.top, asked.right - asked.left, asked.bottom - asked.top,
                 Showing(handle) ? TRUE : FALSE);
    }
    SetItemHeight(height);
  }

  void FaceGiven() override { itemHeight_ = 0; }

  void Command(HWND /*from*/, WORD code) override {
    if (code == CBN_SELCHANGE) {
      model_.OperatorSelect(static_cast<int>(SendMessageW(handle, CB_GETCURSEL, 0, 0)));
      ShowItems();
    } else if (code == CBN_EDITCHANGE) {
      model_.OperatorType(Utf8(WindowText(handle)));
    } else if (code == CBN_DROPDOWN || code == CBN_CLOSEUP) {
      model_.SetDropped(code == CBN_DROPDOWN);
    }
  }

 private:
  RECT asked_{};         // where the box and its list were put last
  int itemHeight_ = 0;   // the item height set since the last font; 0: none
  int frameHeight_ = 0;  // what the box adds to its item height, measured as it was set

  // The box as high as `height`: its item height and its frame, which is the system's
  // (its border and padding; under Wine at the system's DPI, not the window's). Set
  // once after each font, which sets a height of its own; set to the height the box
  // reports, it still changes the box, which then keeps to it rather than to its font.
  void SetItemHeight(int height) {
    int itemHeight = height - (itemHeight_ != 0 ? frameHeight_ : Scale(6));
    if (itemHeight == itemHeight_) return;
    for (int tries = 0; tries < 2 && itemHeight != itemHeight_; ++tries) {
      SendMessageW(handle, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), itemHeight);
      itemHeight_ = itemHeight;
      RECT box{};
      GetWindowRect(handle, &box);
      frameHeight_ = (box.bottom - box.top) - itemHeight;
      itemHeight = height - frameHeight_;
    }
  }

  void LimitText() {
    SendMessageW(handle, CB_LIMITTEXT, static_cast<WPARAM>(model_.MaxLength()), 0);
  }

  // The list filled anew only where its items changed: refilling it closes an open list.
  void ShowItems() {
    const auto& texts = model_.Items();
    bool same = static_cast<std::size_t>(SendMessageW(handle, CB_GETCOUNT, 0, 0)) == texts.size();
    for (std::size_t i = 0; same && i < texts.size(); ++i) {
      const auto length = SendMessageW(handle, CB_GETLBTEXTLEN, i, 0);
      std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
      SendMessageW(handle, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text.data()));
      text.resize(static_cast<std::size_t>(length));
      same = text == Wide(texts[i]);
    }
    if (!same) {
      SendMessageW(handle, CB_RESETCONTENT, 0, 0);
      for (const auto& item : texts)
        SendMessageW(handle, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(item).c_str()));
    }
    if (SendMessageW(handle, CB_GETCURSEL, 0, 0) != model_.ItemIndex())
      SendMessageW(handle, CB_SETCURSEL, static_cast<WPARAM>(model_.ItemIndex()), 0);
    if (Editable(model_)) SetText(handle, Wide(model_.Text()));
  }
};

class CheckMirror final : public KindMirror<controls::CheckBox> {
 public:
  CheckMirror(controls::CheckBox& box, WindowMirror& window, int number)
      : KindMirror(box, window, number,
                   {.windowClass = WC_BUTTONW,
                    .style = BS_AUTOCHECKBOX | StateStyle(box),
                    .text = Wide(box.Caption())}) {}

  bool Show(Property p) override {
    if (p != Property::Caption && p != Property::Checked) return false;
    SetText(handle, Wide(model_.Caption()));
    SendMessageW(handle, BM_SETCHECK, CheckState(model_.Checked()), 0);
    return p == Property::Caption;
  }

  [[nodiscard]] int NeededWidth(HDC measuring) const override {
    return TextWidth(measuring, *this, model_.Caption(), true) + MarkWidth(*this);
  }

  void Command(HWND /*from*/, WORD code) override {
    if (code != BN_CLICKED) return;
    model_.Click();
    SendMessageW(handle, BM_SETCHECK, CheckState(model_.Checked()), 0);
  }

  [[nodiscard]] Background Paints() const override { return Background::System; }
};

class RadioMirror final : public KindMirror<controls::RadioGroup> {
 public:
  RadioMirror(controls::RadioGroup& group, WindowMirror& window, int number)
      : KindMirror(group, window, number,
                   {.windowClass = WC_BUTTONW,
                    .style = BS_GROUPBOX | (group.Enabled() ? 0U : WS_DISABLED),
                    .text = Wide(group.Caption())}) {}

  void Create(const RECT& place) override {
    KindMirror::Create(place);
    // Plain radio buttons: the model says which item is chosen. An automatic one
    // unchecks the others of its group itself whenever it is checked, by walking the
    // window's controls one system call each, past the group's end to the last control.
    const int count = static_cast<int>(model_.Items().size());
    for (int i = 0; i < count; ++i)
      items.push_back(
          MakeChild(*this,
                    {.windowClass = WC_BUTTONW,
                     .style = BS_RADIOBUTTON | StateStyle(model_) | (i == 0 ? WS_GROUP : 0U),
                     .text = Wide(model_.Items()[static_cast<std::size_t>(i)])},
                    ItemPlace(place, i, count)));
  }

  bool Show(Property p) override {
    if (p != Property::Items && p != Property::ItemIndex && p != Property::Caption) return false;
    ShowItems();
    return p != Property::ItemIndex;
  }

  [[nodiscard]] int NeededWidth(HDC measuring) const override {
    int widest = TextWidth(measuring, *this, model_.Caption(), true) + Scale(16);
    for (const auto& item : model_.Items())
      widest = std::max(widest, TextWidth(measuring, *this, item, true) + MarkWidth(*this) +
                                    Scale(kRadioItemInset));
    return widest;
  }

  void MoveTo(const RECT& place) override {
    Mirror::MoveTo(place);
    const int count = static_cast<int>(items.size());
    for (int i = 0; i < count; ++i) {
      const RECT item = ItemPlace(place, i, count);
      PlaceWindow(items[static_cast<std::size_t>(i)], item.left, item.top, item.right - item.left,
                  item.bottom - item.top);
    }
  }

  void Command(HWND from, WORD code) override {
    if (code != BN_CLICKED) return;
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i] == from) model_.Click(static_cast<int>(i));
    ShowItems();
  }

  [[nodiscard]] bool Frames() const override { return true; }
  [[nodiscard]] Background Paints() const override { return Background::System; }

 private:
  // Item `i` of `count`, in rows below the frame's caption.
  [[nodiscard]] RECT ItemPlace(const RECT& place, int i, int count) const {
    const int caption = Scale(14);
    const int row = (place.bottom - place.top - caption - Scale(4)) / count;
    const int left = place.left + Scale(8);
    const int top = place.top + caption + i * row;
    return {left, top, left + place.right - place.left - Scale(kRadioItemInset), top + row};
  }

  void ShowItems() {
    SetText(handle, Wide(model_.Caption()));
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i < model_.Items().size()) SetText(items[i], Wide(model_.Items()[i]));
      SendMessageW(items[i], BM_SETCHECK, CheckState(static_cast<int>(i) == model_.ItemIndex()), 0);
    }
  }
};

class ButtonMirror final : public KindMirror<controls::Button> {
 public:
  ButtonMirror(controls::Button& button, WindowMirror& window, int number)
      : KindMirror(button, window, number,
                   {.windowClass = WC_BUTTONW,
                    .style = BS_PUSHBUTTON | StateStyle(button),
                    .text = Wide(button.Caption())}) {}

  bool Show(Property p) override {
    if (p != Property::Caption) return false;
    SetText(handle, Wide(model_.Caption()));
    return true;
  }

  [[nodiscard]] int NeededWidth(HDC measuring) const override {
    return TextWidth(measuring, *this, model_.Caption(), true) + Scale(8);
  }

  void Command(HWND /*from*/, WORD code) override {
    if (code == BN_CLICKED) model_.Click();
  }
};

// A group box, a panel and a label: a caption and nothing the operator changes; it
// needs the width of its caption and `margin` design pixels more.
class CaptionedMirror : public KindMirror<controls::Captioned> {
 public:
  CaptionedMirror(controls::Captioned& captioned, WindowMirror& window, int number,
                  const wchar_t* windowClass, DWORD style, int margin)
      : KindMirror(captioned, window, number,
                   {.windowClass = windowClass,
                    .style = style | StateStyle(captioned),
                    .text = Wide(captioned.Caption())}),
        margin_(margin) {}

  bool Show(Property p) override {
    if (p != Property::Caption) return false;
    SetText(handle, Wide(model_.Caption()));
    return true;
  }

  [[nodiscard]] int NeededWidth(HDC measuring) const override {
    return TextWidth(measuring, *this, model_.Caption(), false) + Scale(margin_);
  }

 private:
  int margin_;
};

class GroupMirror final : public CaptionedMirror {
 public:
  GroupMirror(controls::GroupBox& group, WindowMirror& window, int number)
      : CaptionedMirror(group, window, number, WC_BUTTONW, BS_GROUPBOX, 16) {}
  [[nodiscard]] bool Frames() const override { return true; }
};

class PanelMirror final : public CaptionedMirror {
 public:
  PanelMirror(controls::Panel& panel, WindowMirror& window, int number)
      : CaptionedMirror(panel, window, number, WC_STATICW,
                        SS_CENTER | SS_CENTERIMAGE | SS_SUNKEN | SS_NOPREFIX, 6) {}
};

class LabelMirror final : public CaptionedMirror {
 public:
  LabelMirror(controls::Label& label, WindowMirror& window, int number)
      : CaptionedMirror(label, window, number, WC_STATICW, SS_LEFT | SS_NOPREFIX, 0) {}
  // Sized to its text instead (WindowMirror::SizeLabel).
  void MoveTo(const RECT& /*place*/) override {}
  [[nodiscard]] bool SizedToText() const override { return true; }
};

}  // namespace

std::vector<HWND> Mirror::Windows() const {
  std::vector<HWND> windows{handle};
  windows.insert(windows.end(), items.begin(), items.end());
  if (inner != nullptr) windows.push_back(inner);
  if (arrows != nullptr) windows.push_back(arrows);
  return windows;
}

void Mirror::ShowEnabled() {
  EnableControl(handle, control->Enabled());
  for (HWND item : items) EnableControl(item, control->Enabled());
  if (arrows != nullptr) EnableControl(arrows, control->Enabled());
}

void Mirror::MoveTo(const RECT& place) {
  PlaceWindow(handle, place.left, place.top, place.right - place.left, place.bottom - place.top);
}

LRESULT Mirror::Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return CallNextProc(window, message, wParam, lParam);
}

Mirror::Background Mirror::Paints() const {
  return control->GetColor() == controls::Color::Window ? Background::Window : Background::Face;
}

DWORD StateStyle(const controls::Control& control) {
  return (control.Enabled() ? 0U : WS_DISABLED) | (control.TabStop() ? WS_TABSTOP : 0U);
}

HWND MakeChild(const Mirror& mirror, const Making& making, const RECT& place) {
  const auto id = reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstId + mirror.id));
  const int extra = place.bottom > place.top ? mirror.Scale(making.extraHeight) : 0;
  return CreateWindowExW(making.exStyle, making.windowClass, making.text.c_str(),
                         WS_CHILD | WS_VISIBLE | making.style, place.left, place.top,
                         place.right - place.left, place.bottom - place.top + extra,
                         mirror.Window(), id, GetModuleHandleW(nullptr), nullptr);
}

int MeasureBoxFrame(HWND box) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof(info);
  GetComboBoxInfo(box, &info);
  RECT outline{};
  GetWindowRect(box, &outline);
  return (outline.right - outline.left) - (info.rcItem.right - info.rcItem.left);
}

std::unique_ptr<Mirror> MakeMirror(controls::Control& control, WindowMirror& window, int id) {
  using Make = std::unique_ptr<Mirror> (*)(controls::Control&, WindowMirror&, int);
  static constexpr Make kKinds[] = {
      &MakeField,
      &MakeAs<controls::ComboBox, ComboMirror>,
      &MakeAs<controls::CheckBox, CheckMirror>,
      &MakeAs<controls::RadioGroup, RadioMirror>,
      &MakeAs<controls::Button, ButtonMirror>,
      &MakeAs<controls::GroupBox, GroupMirror>,
      &MakeAs<controls::Panel, PanelMirror>,
      &MakeAs<controls::Label, LabelMirror>,
  };
  for (const Make make : kKinds)
    if (auto mirror = make(control, window, id)) return mirror;
  return nullptr;
}

bool Showing(HWND window) { return IsWindowVisible(window) != FALSE; }

void PlaceWindow(HWND window, int left, int top, int width, int height) {
  RECT now{};
  GetWindowRect(window, &now);
  MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&now), 2);
  if (now.left == left && now.top == top && now.right - now.left == width &&
      now.bottom - now.top == height)
    return;
  MoveWindow(window, left, top, width, height, Showing(window) ? TRUE : FALSE);
}

void EnableControl(HWND window, bool enabled) {
  if ((IsWindowEnabled(window) != FALSE) != enabled) EnableWindow(window, enabled ? TRUE : FALSE);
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

}  // namespace kb::wingui
