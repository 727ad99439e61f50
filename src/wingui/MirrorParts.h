#pragma once
// The inside of a WindowMirror, shared by its source files: the mirror of one model
// control, with what each kind of control does (which system controls it is made of,
// how it shows the model's properties, how wide its text needs it, how it is placed,
// what the operator's clicks and the system's notices do) in one class a kind, and the
// key translation that hands native key messages to the model.

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "controls/Control.h"
#include "controls/KeyEvent.h"
#include "wingui/WindowMirror.h"

namespace kb::wingui {

// The mirror of one model control; a kind of control is a class derived from it.
struct WindowMirror::Mirror {
  Mirror(controls::Control& model, WindowMirror& window, int number)
      : control(&model), owner(&window), id(number) {}
  virtual ~Mirror() = default;
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  controls::Control* control;
  HWND handle = nullptr;    // the control, or a radio group's frame
  std::vector<HWND> items;  // a radio group's items
  HWND arrows = nullptr;    // the decimal box's up-down arrows
  HWND inner = nullptr;     // an editable combo box's edit
  HFONT font = nullptr;
  WindowMirror* owner;
  int id;  // of its system controls

  // Every system window the mirror is made of.
  [[nodiscard]] std::vector<HWND> Windows() const;
  [[nodiscard]] int Scale(int designPixels) const { return owner->Scale(designPixels); }
  [[nodiscard]] HWND Window() const { return owner->window_; }

  // Makes the system controls the mirror is made of, the first at `place` (in pixels of
  // the window), made as they are to show: the text fit is answered before any is made,
  // so that each is made where it stays.
  virtual void Create(const RECT& place) = 0;
  // The kind's needed width is measured on its system control (a box's frame and arrow
  // around its text): one such control is made before the fit.
  [[nodiscard]] virtual bool MeasuredOnItsWindow() const { return false; }
  // Shows a property of the kind's own (its texts, items, state); true when the control
  // may now need another width.
  virtual bool Show(controls::Property property) = 0;
  // Shows whether the model control is enabled.
  virtual void ShowEnabled();
  // The width the control needs for its texts in its font now, in pixels; 0: any.
  [[nodiscard]] virtual int NeededWidth(HDC measuring) const = 0;
  // Places the control at `place`, in pixels of the window.
  virtual void MoveTo(const RECT& place);
  // The control has been given another font, which undoes what the kind set after the
  // last one (a box's height).
  virtual void FaceGiven() {}
  // A notice (WM_COMMAND) from one of its system controls.
  virtual void Command(HWND /*from*/, WORD /*code*/) {}
  // The up-down arrows were pressed: +1 up, -1 down.
  virtual void Step(int /*delta*/) {}
  // A message to the control's own window (`handle`) that the model's keys left.
  virtual LRESULT Message(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  // Tells the model where the caret and the selection are now.
  virtual void TellCaret() {}

  // Every typed character is the model's (a word field, the number box).
  [[nodiscard]] virtual bool TakesCharacters() const { return false; }
  // Sized to its text rather than to its design width (a label).
  [[nodiscard]] virtual bool SizedToText() const { return false; }
  // A frame drawn around other controls (a radio group's, a group box).
  [[nodiscard]] virtual bool Frames() const { return false; }
  // How the control's background is painted: as the system paints it, or in the
  // window's colour (white) or the face colour.
  enum class Background { System, Face, Window };
  [[nodiscard]] virtual Background Paints() const;
};

// How a system control of a mirror is made: made as it is to show, its text, enabled
// state and tab stop among its styles, rather than made blank and told each after,
// which under Wine is a round trip to the wineserver or several.
struct Making {
  const wchar_t* windowClass;
  DWORD style;
  DWORD exStyle = 0;
  std::wstring text{};
  // Design pixels it takes below its design place (a combo box's list).
  int extraHeight = 0;
};

// WS_DISABLED for a disabled control, WS_TABSTOP for one the keyboard stops at.
[[nodiscard]] DWORD StateStyle(const controls::Control& control);

// A system control of the mirror, a child of its window, made at `place` (in pixels of
// the window; none: made where the layout places it after) and `extraHeight` design
// pixels higher. A control made where it will stay is spared a move, which under Wine
// is a dozen trips to the wineserver, and a combo box's a hundred.
HWND MakeChild(const WindowMirror::Mirror& mirror, const Making& making, const RECT& place = {});
// What a box's frame and arrow take of its width, in pixels: the box's width less its
// text's room.
[[nodiscard]] int MeasureBoxFrame(HWND box);

// The mirror of a control of the model type `Model`, whose first system control (its
// `handle`) is of `windowClass`.
template <class Model>
struct KindMirror : WindowMirror::Mirror {
  KindMirror(Model& model, WindowMirror& window, int number, Making making)
      : Mirror(model, window, number), model_(model), making_(std::move(making)) {}

  void Create(const RECT& place) override { handle = MakeChild(*this, making_, place); }

 protected:
  Model& model_;
  Making making_;
};

// The mirror `Kind` of `control` when that is a `Model`; else null.
template <class Model, class Kind>
std::unique_ptr<WindowMirror::Mirror> MakeAs(controls::Control& control, WindowMirror& window,
                                             int id) {
  auto* model = dynamic_cast<Model*>(&control);
  if (model == nullptr) return nullptr;
  return std::make_unique<Kind>(*model, window, id);
}

// The mirror of a model control of any kind the view shows, its system controls made
// with `id`; null for a control it does not show.
[[nodiscard]] std::unique_ptr<WindowMirror::Mirror> MakeMirror(controls::Control& control,
                                                               WindowMirror& window, int id);
// The mirrors of a word field and of the number box (the kinds that take characters);
// null when `control` is not one.
[[nodiscard]] std::unique_ptr<WindowMirror::Mirror> MakeField(controls::Control& control,
                                                              WindowMirror& window, int id);

// Moves and sizes a system control, unless it is there already. A control of a window
// not yet shown is not repainted: the window paints whole when it shows. Under Wine
// every move and repaint is a round trip to the wineserver, and a combo box's a dozen.
void PlaceWindow(HWND window, int left, int top, int width, int height);
// Enables or disables a system control, unless it is so already.
void EnableControl(HWND window, bool enabled);
// Whether the window `window` belongs to shows on the screen now.
[[nodiscard]] bool Showing(HWND window);

[[nodiscard]] std::wstring WindowText(HWND window);
// Sets the text only where it differs: a text set again repaints the control.
void SetText(HWND window, const std::wstring& text);
// The selection of an edit as the model counts it: anchor and caret.
[[nodiscard]] std::pair<int, int> Selection(HWND edit);
// The size of `text` drawn in `font` (with `prefix`, an access key's '&' is no
// character), measured on `measuring`, a memory DC that takes the font for the
// measurement; an empty text is as high as a space and 0 wide.
[[nodiscard]] SIZE TextSize(HDC measuring, HFONT font, const std::wstring& text, bool prefix);

// The model's key for a WM_KEYDOWN or WM_SYSKEYDOWN; Key::None for the keys the model
// leaves to the control.
[[nodiscard]] controls::KeyEvent KeyDown(UINT message, WPARAM virtualKey, LPARAM data);
// The subclass procedure of every mirrored control: keys to the model, then the kind's
// own handling.
LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                             DWORD_PTR data);

}  // namespace kb::wingui
