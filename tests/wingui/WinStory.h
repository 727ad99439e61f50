#pragma once
// The real Win32 window on a window model that runs against the simulated programmer
// on the virtual clock: the operator's acts are window messages sent to the system
// controls, and what the window shows is read back from them.

#include <windows.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/RunStory.h"
#include "wingui/MainWindowView.h"

namespace kb::wingui::testing {

class WinStory : public kb::testing::RunStory {
 public:
  WinStory();
  ~WinStory();

  // Makes the window anew on a model made anew (after the model was re-created).
  void ShowWindowOnModel();

  [[nodiscard]] HWND Control(std::string_view name) const;
  // The text the control shows.
  [[nodiscard]] std::wstring Text(std::string_view name) const;
  [[nodiscard]] bool Enabled(std::string_view name) const;
  // The operator clicks a button, check box or radio item.
  void Click(std::string_view name);
  // The operator types these characters into the control.
  void Type(std::string_view name, std::wstring_view characters);
  // The operator presses a key (a virtual key code) in the control; with Alt as a
  // system key, and then its character as the system would follow it.
  void Key(std::string_view name, WPARAM key);
  void AltKey(std::string_view name, wchar_t letter);
  // The operator picks item `index` of a box's list.
  void Choose(std::string_view name, int index);
  // Handles what was posted to the window.
  void Pump();
  // The mouse comes to rest at the middle of `control`: the mouse move goes to the
  // window the system finds there (the main window itself for a static or a disabled
  // control), and the tip shows at once instead of after the tooltip's delay. Returns
  // the control whose tip shows, or nullptr.
  HWND RestMouseOn(HWND control);
  // The mouse leaves the window; the tip goes.
  void MoveMouseAway();

  std::unique_ptr<MainWindowView> view;
};

// The window's client area as the screen shows it now, not painted anew: rows of
// RGB pixels, top row first; with `popup` (a tooltip), of the screen that holds both.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};
[[nodiscard]] Picture Grab(HWND window, HWND popup = nullptr);
// Writes `picture` to `file` (PNG).
void SavePicture(const Picture& picture, const std::string& file);

// Writes a picture of the window, painted whole, to `file` (PNG); with `popup` (a
// tooltip), of the screen that holds both, the popup where it shows.
void SaveScreenshot(HWND window, const std::string& file, HWND popup = nullptr);

}  // namespace kb::wingui::testing
