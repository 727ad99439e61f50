#pragma once
// The application object's settings, made once before the first window, and what is
// said when there is no display for it.

#include <string>

namespace kb::gui {

// Names the application "Keyburn". No display name is set: the window system would
// append it to every window title, and the main window's title is exactly the
// caption its model sets.
void SetUpApplication();

// The environment that decides whether Qt finds a display: QT_QPA_PLATFORM, DISPLAY
// and WAYLAND_DISPLAY as they are set (nullptr when not set).
struct DisplayEnvironment {
  const char* platform = nullptr;
  const char* display = nullptr;
  const char* waylandDisplay = nullptr;
};

[[nodiscard]] DisplayEnvironment CurrentDisplayEnvironment();

// Asked before the QApplication is made: when every window system Qt would try (the
// platforms QT_QPA_PLATFORM lists, else X11 and Wayland) needs a display and none is
// named, the lines for standard error that say so and what works without one; empty
// when the window may open. Other platforms (offscreen, vnc, ...) need none.
[[nodiscard]] std::string NoDisplayMessage(const DisplayEnvironment& environment);

// Held while the QApplication is made: Qt ends the program when it cannot reach the
// window system (a DISPLAY that names no running display, say) with advice to reinstall
// the application. Instead, standard error gets the lines that say there is no display
// and what works without one, and the program ends with exit status 1. Qt's other
// messages pass as usual.
class NoDisplayGuard {
 public:
  NoDisplayGuard();
  ~NoDisplayGuard();
  NoDisplayGuard(const NoDisplayGuard&) = delete;
  NoDisplayGuard& operator=(const NoDisplayGuard&) = delete;
};

// The exit status of a start that found no display.
inline constexpr int kNoDisplayStatus = 1;

}  // namespace kb::gui
