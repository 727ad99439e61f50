#pragma once
// A top-level Win32 window that mirrors a window model's controls into standard Win32
// controls (BUTTON, EDIT, COMBOBOX, STATIC, an up-down control for a SpinEdit, a
// BS_GROUPBOX button for a radio group's frame and for a GroupBox) at their design
// places, scaled with the monitor's DPI, and hands every operator act back to the
// model. It decides nothing of its own: texts, enabled states, fonts, colours and hints
// all come from the model. The main window and the Station window are both this.
//
// Keyboard: every key pressed in the window or one of its controls is translated into
// the model's key event and handed to controls::Window::PressKey, which says what it
// does (Tab order, access keys, Escape, shortcuts, the word fields' and the number
// box's keys); only a key the model leaves goes on to the system control. The mirror
// reports to the model whether a box's list is open, reaches the clipboard and moves
// the keyboard for it.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/KeyHost.h"
#include "controls/TextFit.h"
#include "controls/Window.h"
#include "wingui/ObjectWindowProc.h"

namespace kb::wingui {

class HintTips;

class WindowMirror final : public controls::KeyHost {
 public:
  struct Options {
    HWND owner = nullptr;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // At the model's design place; otherwise where the system puts a new window.
    bool atDesignPlace = true;
    // Controls with nothing to show (a timer).
    std::vector<const controls::Control*> skip;
  };
  // What the window that owns the mirror adds: messages of its own (close, timers).
  struct Hooks {
    std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)> message;
  };

  WindowMirror(controls::Window& model, const Options& options, Hooks hooks = {});
  ~WindowMirror() override;
  WindowMirror(const WindowMirror&) = delete;
  WindowMirror& operator=(const WindowMirror&) = delete;

  [[nodiscard]] HWND Handle() const { return window_; }
  // Whether `window` is a mirrored window, whose keys all go to its model.
  [[nodiscard]] static bool Mirrors(HWND window);
  // The system control of a model control by its name ("Bprg"); a radio group's items
  // are "RGem_0", "RGem_1", ...; a SpinEdit's arrows "Sdsn_arrows".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;
  [[nodiscard]] HWND HandleOf(const controls::Control& control) const;
  // The tooltip text the control shows now: its model hint.
  [[nodiscard]] std::wstring TooltipOf(HWND control) const;
  // The system control whose tip shows now, or nullptr; the text the tip was given.
  [[nodiscard]] HWND TipShowing() const;
  [[nodiscard]] std::wstring TipText() const;
  // The hints' tooltip control, made at the window's first mouse message.
  [[nodiscard]] HWND Tooltip() const;
  [[nodiscard]] UINT Dpi() const { return dpi_; }
  // What a box's frame and arrow take of its width, in pixels, measured on the window's
  // first box: for a box not yet made.
  [[nodiscard]] int BoxFrame() const { return boxFrame_; }
  // The font a control draws with.
  [[nodiscard]] HFONT FontOf(HWND control) const;

  struct Mirror;

  // Hands a key pressed at `from` (null: at the window itself) to the model, with
  // where the caret is now: true when the model used it.
  bool PressKey(Mirror* from, const controls::KeyEvent& key);
  // Tells the model where the caret and the selection of a word field or the number
  // box are (a click may have moved them).
  void TellCaret(Mirror& mirror);

  // What the model asks of the view for its keys.
  [[nodiscard]] std::string ClipboardText() override;
  void CopyToClipboard(const std::string& text) override;
  void MoveFocus(controls::Control& control, int item) override;

 private:
  template <class Owner>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  // Mirrors every control but those skipped, each made where the text fit places it,
  // then hooks their keys and hints.
  void MakeAll(const std::vector<const controls::Control*>& skip);
  // Makes the mirror's system controls where the text fit put it, in its face, showing
  // its model control's state, and follows the model control from then on.
  void Make(Mirror& m, const controls::FittedControl& fitted);
  // Subclasses the control's windows (keys) and registers them with the tooltip (hints).
  void Hook(Mirror& m);
  // Makes every control's windows tools of the hints.
  void AddTips();
  // Places every control made as the model's text fit answers (at a new DPI).
  void Layout();
  // Fits a control again after its text or font has changed.
  void Place(Mirror& mirror);
  // The window as the text fit sees it, in design pixels: design rectangles, labels as
  // sized to their texts.
  [[nodiscard]] controls::FitWindow FitWindow();
  [[nodiscard]] controls::MeasureText Measuring();
  // Gives each control its place and face, and paints it anew.
  void Show(const std::vector<controls::FittedControl>& fitted);
  // Paints a control anew after its text or place changed, and the window where it lay
  // `before` and no longer does.
  void Repaint(const Mirror& mirror, const RECT& before);
  void MoveTo(Mirror& mirror, const controls::Rect& place);
  // A rectangle in design pixels as pixels of the window.
  [[nodiscard]] RECT Pixels(const controls::Rect& design) const;
  // A label's place: at its design place, as large as its text in its design face.
  [[nodiscard]] RECT LabelPlace(const Mirror& mirror);
  void SizeLabel(Mirror& mirror);
  void SetFace(Mirror& mirror, HFONT font);
  [[nodiscard]] RECT PlaceOf(HWND control) const;
  // Pixels at the window's DPI as design pixels, rounded up.
  [[nodiscard]] int ToDesign(int pixels) const;
  void ShowProperty(Mirror& mirror, controls::Property property);
  void ShowTabStop(const Mirror& mirror);
  void Command(HWND from, WORD code);
  // WM_NOTIFY: the number box's arrows.
  LRESULT Notify(LPARAM lParam);
  // WM_CTLCOLOR...: a control's colours, and the brush of its background (null: the
  // system's own).
  [[nodiscard]] HBRUSH Paint(HDC dc, HWND control) const;
  // WM_DPICHANGED: the window, its controls and their fonts at the new DPI.
  void FollowDpi(WPARAM wParam, LPARAM lParam);
  [[nodiscard]] Mirror* MirrorOf(HWND control) const;
  [[nodiscard]] Mirror* MirrorOf(const controls::Control& control) const;
  // The font at the window's DPI.
  [[nodiscard]] HFONT Font(const controls::Font& font);
  [[nodiscard]] int Scale(int designPixels) const;

  controls::Window& model_;
  Hooks hooks_;
  HWND window_ = nullptr;
  std::unique_ptr<HintTips> tips_;
  bool whole_ = false;  // every control made: placing may begin
  UINT dpi_ = 96;
  int boxFrame_ = 0;
  std::vector<std::unique_ptr<Mirror>> mirrors_;
  struct MadeFont {
    controls::Font font;
    HFONT handle;
  };
  std::vector<MadeFont> fonts_;
  HBRUSH windowBrush_ = nullptr;
  HBRUSH faceBrush_ = nullptr;
  HDC measuring_ = nullptr;  // a memory DC: every text is measured on it
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kb::wingui
