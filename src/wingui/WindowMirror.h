#pragma once
// A top-level Win32 window that mirrors a window model's controls into standard Win32
// controls (BUTTON, EDIT, COMBOBOX, STATIC, an up-down control for a SpinEdit, a
// BS_GROUPBOX button for a radio group's frame and for a GroupBox) at their design
// places, scaled with the monitor's DPI, and hands every operator act back to the
// model. It decides nothing of its own: texts, enabled states, fonts, colours and hints
// all come from the model. The main window and the Station window are both this.
//
// Keyboard: Tab and Shift+Tab walk the controls that are tab stops in the model's
// order; Alt+letter presses the enabled button, check box or radio item whose caption
// marks that letter with '&' (a disabled one's key does nothing and types nothing);
// Escape presses the model's cancel button unless it closes a box's open list.

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "controls/Window.h"
#include "wingui/ObjectWindowProc.h"

namespace kb::wingui {

class WindowMirror {
 public:
  struct Options {
    HWND owner = nullptr;
    DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU;
    // At the model's design place; otherwise where the system puts a new window.
    bool atDesignPlace = true;
    // Controls with nothing to show (a timer).
    std::vector<const controls::Control*> skip;
  };
  // What the window that owns the mirror adds: keys of its own (F7 to F9), hints
  // that say more than the control's own, and messages of its own (close, timers).
  struct Hooks {
    std::function<bool(WPARAM key)> key;
    std::function<std::string(const controls::Control& control)> hint;
    std::function<std::optional<LRESULT>(UINT message, WPARAM wParam, LPARAM lParam)> message;
  };

  WindowMirror(controls::Window& model, Options options, Hooks hooks = {});
  ~WindowMirror();
  WindowMirror(const WindowMirror&) = delete;
  WindowMirror& operator=(const WindowMirror&) = delete;

  [[nodiscard]] HWND Handle() const { return window_; }
  // The system control of a model control by its name ("Bprg"); a radio group's items
  // are "RGem_0", "RGem_1", ...; a SpinEdit's arrows "Sdsn_arrows".
  [[nodiscard]] HWND ControlHandle(std::string_view name) const;
  [[nodiscard]] HWND HandleOf(const controls::Control& control) const;
  // The tooltip text the control shows now.
  [[nodiscard]] std::wstring TooltipOf(HWND control) const;
  [[nodiscard]] UINT Dpi() const { return dpi_; }
  // The font a control draws with.
  [[nodiscard]] HFONT FontOf(HWND control) const;

  // Handles the keys that belong to the window rather than to a control (Tab, Escape,
  // access keys, and the owner's keys): true when the key was used. Every control
  // hands its keys here first.
  bool WindowKey(HWND from, UINT message, WPARAM key);

  struct Mirror;

 private:
  template <class Owner>
  friend LRESULT CALLBACK ObjectWindowProc(HWND, UINT, WPARAM, LPARAM);
  LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
  void Make(controls::Control& control);
  // Subclasses the control's windows (keys) and registers them with the tooltip (hints).
  void Hook(Mirror& m);
  void Layout();
  void Place(Mirror& mirror);
  void ShowProperty(Mirror& mirror, controls::Property property);
  void Command(HWND from, WORD code);
  [[nodiscard]] Mirror* MirrorOf(HWND control) const;
  [[nodiscard]] Mirror* MirrorOf(const controls::Control& control) const;
  // The font at the window's DPI; with `width`, its characters drawn that wide on
  // average (narrower than the face's own), for a text that does not fit otherwise.
  [[nodiscard]] HFONT Font(const controls::Font& font, int width = 0);
  [[nodiscard]] int Scale(int designPixels) const;
  [[nodiscard]] int NeededWidth(const Mirror& mirror);
  void MoveFocus(HWND from, bool backwards);

  controls::Window& model_;
  Hooks hooks_;
  HWND window_ = nullptr;
  HWND tooltip_ = nullptr;
  bool whole_ = false;  // every control made: placing may begin
  UINT dpi_ = 96;
  std::vector<std::unique_ptr<Mirror>> mirrors_;
  struct MadeFont {
    controls::Font font;
    int width;
    HFONT handle;
  };
  std::vector<MadeFont> fonts_;
  HBRUSH windowBrush_ = nullptr;
  HBRUSH faceBrush_ = nullptr;
  mutable std::wstring tipText_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace kb::wingui
