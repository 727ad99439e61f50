#pragma once
// The hints of a mirrored window, shown by one tooltip control. Every system control
// is a tool of its own: a rectangle of the window where the control lies, kept there
// as the control moves. The window's own mouse messages and those of every control are
// relayed to the tooltip, so that a hint shows over any control: a static (which lets
// the mouse through to the window) and a disabled control (whose mouse messages the
// window gets) as well as the others. The text is asked for each time the tip shows.
//
// No tip covers a box's open list: while a list is open the tooltip stays inactive,
// and a box's own tip shows above the box, where its list never opens.
//
// The tooltip control is made, and given its tools, at the first mouse message: a
// tooltip is a window of its own on the screen, and making one is a good part of a
// window's start under Wine.

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace kb::wingui {

class HintTips {
 public:
  // The text of the tip over `control` now (empty: no tip).
  using TextOf = std::function<std::wstring(HWND control)>;

  HintTips(HWND window, TextOf textOf);
  ~HintTips();
  HintTips(const HintTips&) = delete;
  HintTips& operator=(const HintTips&) = delete;

  // The tooltip control; none before the first mouse message.
  [[nodiscard]] HWND Handle() const { return tooltip_; }
  // The widest a tip is, in pixels; longer texts wrap.
  void SetMaxWidth(int pixels);

  // Makes `control` (a child of the window) a tool. A frame (a group's box around
  // other controls) is hit only where none of the controls inside it is.
  void Add(HWND control, bool frame);

  // The tool the tip shows for now, or nullptr while none shows; the text it was given.
  [[nodiscard]] HWND Showing() const;
  [[nodiscard]] const std::wstring& ShownText() const { return text_; }

 private:
  struct Tool {
    HWND control;
    bool frame;
  };
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                     UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  static LRESULT CALLBACK ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR id, DWORD_PTR data);
  // Makes the tooltip with every tool added so far.
  void MakeTooltip();
  // Gives the tooltip every tool, in the order it looks them up.
  void RegisterAll();
  void Register(std::size_t index);
  void Unregister(std::size_t index);
  void FollowMove(HWND control);
  void Relay(HWND from, UINT message, WPARAM wParam, LPARAM lParam);
  // The tooltip's notices to the window: the text, and where a box's tip shows.
  LRESULT Notice(const NMHDR& header);
  [[nodiscard]] RECT RectOf(HWND control) const;

  HWND window_;
  HWND tooltip_ = nullptr;
  TextOf textOf_;
  std::vector<Tool> tools_;
  std::wstring text_;      // the text the tip shows, kept while it shows
  bool listOpen_ = false;  // a box's list is open
  int maxWidth_ = 0;
};

}  // namespace kb::wingui
