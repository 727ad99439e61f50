// The mirrors of the controls the operator types into: a word field (an EDIT that
// never holds a selection and takes no caret while disabled) and the decimal number
// box (an EDIT with up-down arrows beside it). Every character typed in them is the
// model's; what the system edit would do by itself on a paste, a cut or an undo is
// left out or handed to the model.

#include <windows.h>
// The common controls' header needs the system's types first.
#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "controls/Edit.h"
#include "controls/SpinEdit.h"
#include "wingui/MirrorParts.h"
#include "wingui/Subclass.h"
#include "wingui/Wide.h"

namespace kb::wingui {

using controls::Property;

namespace {

constexpr int kArrowsWidth = 16;

// Four characters of a field's font fill its design width: thin margins, set again
// after each font, which brings the system's wider ones back.
void SetThinMargins(HWND edit) {
  constexpr LRESULT kThin = MAKELONG(1, 1);
  // Set again only where they changed: the edit lays its text out anew each time.
  if (SendMessageW(edit, EM_GETMARGINS, 0, 0) != kThin)
    SendMessageW(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, kThin);
}

constexpr DWORD kFieldStyle = ES_LEFT | ES_AUTOHSCROLL;

// A disabled word field is read-only instead (WordFieldMirror::ShowEnabled).
DWORD ReadOnlyStyle(const controls::Edit& field) { return field.Enabled() ? 0U : ES_READONLY; }

class WordFieldMirror final : public KindMirror<controls::Edit> {
 public:
  WordFieldMirror(controls::Edit& field, WindowMirror& window, int number)
      : KindMirror(
            field, window, number,
            {.windowClass = WC_EDITW,
             .style = kFieldStyle | ReadOnlyStyle(field) | (field.TabStop() ? WS_TABSTOP : 0U),
             .exStyle = WS_EX_CLIENTEDGE,
             .text = Wide(field.Text())}) {}

  bool Show(Property p) override {
    if (p != Property::Text && p != Property::Caret && p != Property::MaxLength) return false;
    SendMessageW(handle, EM_LIMITTEXT, static_cast<WPARAM>(std::max(model_.MaxLength(), 0)), 0);
    SetText(handle, Wide(model_.Text()));
    SendMessageW(handle, EM_SETSEL, static_cast<WPARAM>(model_.Caret()), model_.Caret());
    return false;
  }

  void ShowEnabled() override {
    // A disabled word field still shows its marks in their colours: it is read-only and
    // takes no caret, where a disabled system edit would grey every mark out.
    const bool readOnly = (GetWindowLongPtrW(handle, GWL_STYLE) & ES_READONLY) != 0;
    if (readOnly == model_.Enabled()) {
      SendMessageW(handle, EM_SETREADONLY, model_.Enabled() ? FALSE : TRUE, 0);
      if (Showing(handle)) InvalidateRect(handle, nullptr, TRUE);
    }
    if (!model_.Enabled() && GetFocus() == handle) SetFocus(Window());
  }

  [[nodiscard]] int NeededWidth(HDC /*measuring*/) const override { return 0; }

  void MoveTo(const RECT& place) override {
    SetThinMargins(handle);
    Mirror::MoveTo(place);
  }

  LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_LBUTTONDOWN:
      case WM_LBUTTONDBLCLK:
      case WM_RBUTTONDOWN:
        // A field the model has disabled takes no caret.
        if (!model_.Enabled()) return 0;
        break;
      case WM_PASTE:
      case WM_CUT:
      case WM_CLEAR:
      case WM_UNDO:
      case WM_CONTEXTMENU: return 0;
      default: break;
    }
    const LRESULT result = CallNextProc(window, message, wParam, lParam);
    if (message == WM_LBUTTONUP || message == WM_MOUSEMOVE || message == WM_KEYDOWN ||
        message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
      // The field never holds a selection, which typing could replace.
      const auto [start, end] = Selection(window);
      if (start != end) SendMessageW(window, EM_SETSEL, static_cast<WPARAM>(end), end);
    }
    return result;
  }

  void TellCaret() override { model_.SetCaret(Selection(handle).second); }

  [[nodiscard]] bool TakesCharacters() const override { return true; }

  [[nodiscard]] Background Paints() const override {
    return model_.Enabled() ? Background::Window : Mirror::Paints();
  }
};

class SpinMirror final : public KindMirror<controls::SpinEdit> {
 public:
  SpinMirror(controls::SpinEdit& spin, WindowMirror& window, int number)
      : KindMirror(spin, window, number,
                   {.windowClass = WC_EDITW,
                    .style = kFieldStyle | StateStyle(spin),
                    .exStyle = WS_EX_CLIENTEDGE,
                    .text = Wide(spin.Text())}) {}

  void Create(const RECT& place) override {
    KindMirror::Create(EditPlace(place));
    arrows = MakeChild(*this,
                       {.windowClass = UPDOWN_CLASSW,
                        .style = UDS_ARROWKEYS | (model_.Enabled() ? 0U : WS_DISABLED)},
                       ArrowsPlace(place));
    SendMessageW(arrows, UDM_SETRANGE32, 0, 100);
  }

  bool Show(Property p) override {
    if (p == Property::Text || p == Property::Value || p == Property::Caret) ShowText();
    return false;
  }

  [[nodiscard]] int NeededWidth(HDC /*measuring*/) const override { return 0; }

  void MoveTo(const RECT& place) override {
    SetThinMargins(handle);
    for (const auto& [window, part] :
         {std::pair{handle, EditPlace(place)}, std::pair{arrows, ArrowsPlace(place)}})
      PlaceWindow(window, part.left, part.top, part.right - part.left, part.bottom - part.top);
  }

  void Step(int delta) override {
    model_.Step(delta);
    ShowText();
  }

  LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_PASTE:  // from the edit's menu
        TellCaret();
        model_.Paste(owner->ClipboardText());
        return 0;
      case WM_CUT:
      case WM_COPY:
        TellCaret();
        if (message == WM_CUT)
          model_.Cut(*owner);
        else
          model_.Copy(*owner);
        return 0;
      case WM_CLEAR:
      case WM_UNDO: return 0;
      case WM_LBUTTONDOWN: {
        const LRESULT result = CallNextProc(window, message, wParam, lParam);
        TellCaret();
        model_.Click();
        return result;
      }
      default: break;
    }
    const LRESULT result = CallNextProc(window, message, wParam, lParam);
    if (message == WM_LBUTTONUP || message == WM_MOUSEMOVE) TellCaret();
    return result;
  }

  void TellCaret() override {
    const auto [start, end] = Selection(handle);
    if (start != model_.SelStart() || end - start != model_.SelLength()) model_.Select(start, end);
  }

  [[nodiscard]] bool TakesCharacters() const override { return true; }
  [[nodiscard]] Background Paints() const override { return Background::Window; }

 private:
  // The edit and the arrows beside it, in the box's place.
  [[nodiscard]] RECT EditPlace(const RECT& place) const {
    return {place.left, place.top, place.right - Scale(kArrowsWidth), place.bottom};
  }
  [[nodiscard]] RECT ArrowsPlace(const RECT& place) const {
    return {place.right - Scale(kArrowsWidth), place.top, place.right, place.bottom};
  }

  void ShowText() {
    SetText(handle, Wide(model_.Text()));
    SendMessageW(handle, EM_SETSEL, static_cast<WPARAM>(model_.Anchor()), model_.Caret());
  }
};

}  // namespace

std::pair<int, int> Selection(HWND edit) {
  DWORD start = 0;
  DWORD end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

std::unique_ptr<WindowMirror::Mirror> MakeField(controls::Control& control, WindowMirror& window,
                                                int id) {
  if (auto field = MakeAs<controls::Edit, WordFieldMirror>(control, window, id)) return field;
  return MakeAs<controls::SpinEdit, SpinMirror>(control, window, id);
}

}  // namespace kb::wingui
