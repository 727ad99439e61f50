#pragma once
// The application object's settings, made once before the first window.

namespace kb::gui {

// Names the application "Keyburn". No display name is set: the window system would
// append it to every window title, and the main window's title is exactly the
// caption its model sets.
void SetUpApplication();

}  // namespace kb::gui
