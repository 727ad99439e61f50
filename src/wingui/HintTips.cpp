#include "wingui/HintTips.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>

#include "wingui/Subclass.h"

namespace kb::wingui {
namespace {

constexpr UINT_PTR kSubclassId = 0x4B48;  // "KH": the tips' subclass of each window

bool IsMouseMessage(UINT message) {
  return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK;
}

bool IsComboBox(HWND window) {
  wchar_t name[16] = {};
  GetClassNameW(window, name, 16);
  return lstrcmpiW(name, WC_COMBOBOXW) == 0;
}

}  // namespace

HintTips::HintTips(HWND window, TextOf textOf) : window_(window), textOf_(std::move(textOf)) {
  AddSubclass(window_, &HintTips::WindowProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
}

void HintTips::MakeTooltip() {
  tooltip_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                             WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                             CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
  AddSubclass(tooltip_, &HintTips::TooltipProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  if (maxWidth_ > 0) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, maxWidth_);
  RegisterAll();
  if (listOpen_) SendMessageW(tooltip_, TTM_ACTIVATE, FALSE, 0);
}

void HintTips::SetMaxWidth(int pixels) {
  maxWidth_ = pixels;
  if (tooltip_ != nullptr) SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, maxWidth_);
}

HintTips::~HintTips() {
  // The window normally goes first, and its controls with it; whatever is left must
  // not reach this object any more.
  if (IsWindow(window_) != FALSE) RemoveSubclass(window_, &HintTips::WindowProc, kSubclassId);
  for (const Tool& tool : tools_)
    if (IsWindow(tool.control) != FALSE)
      RemoveSubclass(tool.control, &HintTips::ControlProc, kSubclassId);
  if (tooltip_ != nullptr && IsWindow(tooltip_) != FALSE) DestroyWindow(tooltip_);
}

void HintTips::Add(HWND control, bool frame) {
  AddSubclass(control, &HintTips::ControlProc, kSubclassId, reinterpret_cast<DWORD_PTR>(this));
  tools_.push_back({control, frame});
  // Otherwise registered as the tooltip is made.
  if (tooltip_ != nullptr) RegisterAll();
}

void HintTips::RegisterAll() {
  // The tooltip takes the first tool whose rectangle holds the mouse: the frames come
  // after every other control, so that a control inside a frame shows its own hint.
  for (std::size_t i = 0; i < tools_.size(); ++i) Unregister(i);
  for (const bool frames : {false, true})
    for (std::size_t i = 0; i < tools_.size(); ++i)
      if (tools_[i].frame == frames) Register(i);
}

HWND HintTips::Showing() const {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  if (tooltip_ == nullptr || IsWindowVisible(tooltip_) == FALSE ||
      SendMessageW(tooltip_, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) == 0 ||
      tool.uId >= tools_.size())
    return nullptr;
  return tools_[tool.uId].control;
}

RECT HintTips::RectOf(HWND control) const {
  RECT rect{};
  GetWindowRect(control, &rect);
  MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

void HintTips::Register(std::size_t index) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window_;
  tool.uId = index;
  tool.rect = RectOf(tools_[index].control);
  tool.lpszText = LPSTR_TEXTCALLBACKW;
  SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void HintTips::Unregister(std::size_t index) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window_;
  tool.uId = index;
  SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void HintTips::FollowMove(HWND control) {
  if (tooltip_ == nullptr) return;  // each tool takes its place as the tooltip is made
  // A box's edit moves with the box without a move of its own.
  for (std::size_t i = 0; i < tools_.size(); ++i) {
    HWND moved = tools_[i].control;
    if (moved != control && IsChild(control, moved) == FALSE) continue;
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof(tool);
    tool.hwnd = window_;
    tool.uId = i;
    tool.rect = RectOf(moved);
    SendMessageW(tooltip_, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

void HintTips::Relay(HWND from, UINT message, WPARAM wParam, LPARAM lParam) {
  if (listOpen_) return;
  if (tooltip_ == nullptr) MakeTooltip();
  // Every tool is a rectangle of the window: the mouse's place is told in its terms.
  POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  if (from != window_) MapWindowPoints(from, window_, &at, 1);
  MSG relayed{};
  relayed.hwnd = window_;
  relayed.message = message;
  relayed.wParam = wParam;
  relayed.lParam = MAKELPARAM(at.x, at.y);
  relayed.time = static_cast<DWORD>(GetMessageTime());
  GetCursorPos(&relayed.pt);
  SendMessageW(tooltip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

LRESULT HintTips::Notice(const NMHDR& header) {
  if (header.idFrom >= tools_.size()) return 0;
  HWND control = tools_[header.idFrom].control;
  if (header.code == TTN_GETDISPINFOW) {
    auto& info = reinterpret_cast<NMTTDISPINFOW&>(const_cast<NMHDR&>(header));
    text_ = listOpen_ ? std::wstring() : textOf_(control);
    info.lpszText = text_.data();
    return 0;
  }
  if (header.code != TTN_SHOW) return 0;
  HWND box = IsComboBox(control) ? control : GetParent(control);
  if (!IsComboBox(box)) return 0;
  // A box's list opens below it (above it at the screen's foot): its tip shows above
  // the box, or beside it where the box is too near the screen's top.
  RECT boxRect{};
  RECT tip{};
  GetWindowRect(box, &boxRect);
  GetWindowRect(tooltip_, &tip);
  const int tipHeight = tip.bottom - tip.top;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof(monitor);
  GetMonitorInfoW(MonitorFromWindow(box, MONITOR_DEFAULTTONEAREST), &monitor);
  int left = std::max(tip.left, boxRect.left);
  int top = boxRect.top - 1 - tipHeight;
  if (top < monitor.rcWork.top) {
    left = boxRect.right + 1;
    top = boxRect.top;
  }
  SetWindowPos(tooltip_, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  return TRUE;
}

LRESULT CALLBACK HintTips::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                      UINT_PTR /*id*/, DWORD_PTR data) {
  auto& tips = *reinterpret_cast<HintTips*>(data);
  if (IsMouseMessage(message)) tips.Relay(window, message, wParam, lParam);
  switch (message) {
    case WM_NOTIFY: {
      const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
      if (header.hwndFrom == tips.tooltip_ && tips.tooltip_ != nullptr) return tips.Notice(header);
      break;
    }
    case WM_COMMAND:
      // No tip covers a box's open list: none shows while a list is open.
      if (HIWORD(wParam) == CBN_DROPDOWN) {
        tips.listOpen_ = true;
        if (tips.tooltip_ != nullptr) {
          SendMessageW(tips.tooltip_, TTM_POP, 0, 0);
          SendMessageW(tips.tooltip_, TTM_ACTIVATE, FALSE, 0);
        }
      } else if (HIWORD(wParam) == CBN_CLOSEUP) {
        tips.listOpen_ = false;
        if (tips.tooltip_ != nullptr) SendMessageW(tips.tooltip_, TTM_ACTIVATE, TRUE, 0);
      }
      break;
    case WM_NCDESTROY: RemoveSubclass(window, &HintTips::WindowProc, kSubclassId); break;
    default: break;
  }
  return CallNextProc(window, message, wParam, lParam);
}

LRESULT CALLBACK HintTips::TooltipProc(HWND tooltip, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR data) {
  auto& tips = *reinterpret_cast<HintTips*>(data);
  if (message == TTM_WINDOWFROMPOINT) {
    // The tooltip checks that the mouse is still over the tool's window before it shows
    // and while it shows: every tool is a rectangle of the window, so a control under
    // the mouse counts as the window.
    HWND under = WindowFromPoint(*reinterpret_cast<const POINT*>(lParam));
    if (under == tips.window_ || IsChild(tips.window_, under) != FALSE)
      return reinterpret_cast<LRESULT>(tips.window_);
    return reinterpret_cast<LRESULT>(under);
  }
  if (message == WM_NCDESTROY) RemoveSubclass(tooltip, &HintTips::TooltipProc, kSubclassId);
  return CallNextProc(tooltip, message, wParam, lParam);
}

LRESULT CALLBACK HintTips::ControlProc(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR /*id*/, DWORD_PTR data) {
  auto& tips = *reinterpret_cast<HintTips*>(data);
  if (IsMouseMessage(message)) tips.Relay(control, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    RemoveSubclass(control, &HintTips::ControlProc, kSubclassId);
    return CallNextProc(control, message, wParam, lParam);
  }
  const LRESULT result = CallNextProc(control, message, wParam, lParam);
  if (message == WM_WINDOWPOSCHANGED) tips.FollowMove(control);
  return result;
}

}  // namespace kb::wingui
