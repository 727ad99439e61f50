// How a mirrored window places its controls: where the model's text fit puts each,
// measured in the faces it tries (one memory DC the window keeps measures every text),
// labels sized to their texts in their design faces. The fit is answered before the
// controls are made (WindowMirror::MakeAll), again for the new sizes after a change
// of DPI, and after a text or a font changes, repainting what moved.

#include "controls/Panel.h"
#include "controls/TextFit.h"
#include "wingui/Dpi.h"
#include "wingui/MirrorParts.h"
#include "wingui/Wide.h"

namespace kb::wingui {

SIZE TextSize(HDC measuring, HFONT font, const std::wstring& text, bool prefix) {
  HGDIOBJ old = SelectObject(measuring, font);
  RECT rect{0, 0, 0, 0};
  const std::wstring measured = text.empty() ? L" " : text;
  DrawTextW(measuring, measured.c_str(), static_cast<int>(measured.size()), &rect,
            DT_CALCRECT | DT_LEFT | (prefix ? 0U : DT_NOPREFIX));
  SelectObject(measuring, old);
  if (text.empty()) rect.right = 0;
  return {rect.right - rect.left, rect.bottom - rect.top};
}

int WindowMirror::Scale(int designPixels) const { return ScaleToDpi(designPixels, dpi_); }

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
  m.FaceGiven();
}

RECT WindowMirror::Pixels(const controls::Rect& design) const {
  const int left = Scale(design.left);
  const int top = Scale(design.top);
  return {left, top, left + Scale(design.width), top + Scale(design.height)};
}

RECT WindowMirror::LabelPlace(const Mirror& m) {
  const controls::Rect& b = m.control->Bounds();
  // Only a label is sized to its text.
  const SIZE size =
      TextSize(measuring_, Font(m.control->GetFont()),
               Wide(static_cast<const controls::Captioned&>(*m.control).Caption()), false);
  const int left = Scale(b.left);
  const int top = Scale(b.top);
  return {left, top, left + size.cx + 1, top + size.cy};
}

void WindowMirror::SizeLabel(Mirror& m) {
  const RECT place = LabelPlace(m);
  PlaceWindow(m.handle, place.left, place.top, place.right - place.left, place.bottom - place.top);
}

controls::FitWindow WindowMirror::FitWindow() {
  controls::FitWindow window{model_.Bounds().width, {}, model_.AlikeGroups()};
  for (const auto& m : mirrors_) {
    controls::Rect rect = m->control->Bounds();
    if (m->SizedToText()) {
      const RECT shown = LabelPlace(*m);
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
    // Measured in the face tried without giving it to the control: a control told of a
    // new font lays itself out again, for every face the fit tries. Show gives it the
    // face the fit chose.
    const HFONT given = m->font;
    m->font = Font(face);
    const int width = ToDesign(m->NeededWidth(measuring_));
    m->font = given;
    return width;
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
  // A window not yet shown paints whole when it shows.
  if (!Showing(window_)) return;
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

void WindowMirror::MoveTo(Mirror& m, const controls::Rect& place) { m.MoveTo(Pixels(place)); }

void WindowMirror::Place(Mirror& m) {
  // Not yet made whole: while the window is being made, each control is made where the
  // fit answered before, not placed again for each property it is first given.
  if (m.font == nullptr || !whole_) return;
  if (!m.SizedToText()) {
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
  // At a new DPI: every control in its design face at its design place, where a box
  // measures its frame and arrow; labels sized to their texts, as the others may only
  // grow up to them; then each control where the text fit puts it.
  for (const auto& m : mirrors_) {
    SetFace(*m, Font(m->control->GetFont()));
    if (m->SizedToText())
      SizeLabel(*m);
    else
      MoveTo(*m, m->control->Bounds());
  }
  Show(controls::FitTexts(FitWindow(), Measuring()));
  if (Showing(window_))
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

}  // namespace kb::wingui
