#include "wingui/TextFits.h"

#include <gtest/gtest.h>

#include "wingui/Dpi.h"
#include "wingui/Wide.h"

namespace kb::wingui::testing {
namespace {

int Width(HWND control) {
  RECT rect{};
  GetClientRect(control, &rect);
  return rect.right;
}

std::wstring Text(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

}  // namespace

int TextWidth(HWND control, std::wstring text) {
  for (std::size_t at = text.find(L'&'); at != std::wstring::npos; at = text.find(L'&', at + 1))
    text.erase(at, 1);
  HDC dc = GetDC(control);
  HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, old);
  ReleaseDC(control, dc);
  return size.cx;
}

void ExpectFits(HWND control, UINT dpi, const std::string& what) {
  auto scale = [dpi](int pixels) { return ScaleToDpi(pixels, dpi); };
  const int check = GetSystemMetricsForDpi(SM_CXMENUCHECK, dpi) + scale(3);
  wchar_t className[32] = {};
  GetClassNameW(control, className, 32);
  const std::wstring kind = className;
  const LONG_PTR styles = GetWindowLongPtrW(control, GWL_STYLE);
  const LONG_PTR style = styles & BS_TYPEMASK;
  auto expect = [&](const std::wstring& text, int room) {
    EXPECT_LE(TextWidth(control, text), room) << what << " " << Utf8(text);
  };
  if (kind == L"Button" && style == BS_GROUPBOX) {
    expect(Text(control), Width(control) - scale(12));
  } else if (kind == L"Button" && (style == BS_AUTOCHECKBOX || style == BS_RADIOBUTTON)) {
    expect(Text(control), Width(control) - check);
  } else if (kind == L"Button") {
    expect(Text(control), Width(control) - scale(4));
  } else if (kind == L"ComboBox" && (styles & CBS_DROPDOWNLIST) == CBS_DROPDOWNLIST) {
    COMBOBOXINFO info{};
    info.cbSize = sizeof(info);
    GetComboBoxInfo(control, &info);
    const int room = info.rcItem.right - info.rcItem.left;
    const auto count = SendMessageW(control, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
      std::wstring item(static_cast<std::size_t>(
                            SendMessageW(control, CB_GETLBTEXTLEN, static_cast<WPARAM>(i), 0)) +
                            1,
                        L'\0');
      item.resize(static_cast<std::size_t>(SendMessageW(
          control, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(item.data()))));
      expect(item, room);
    }
  } else if (kind == L"Static") {
    const std::wstring text = Text(control);
    for (std::size_t start = 0; start <= text.size();) {
      std::size_t end = std::min(text.find(L'\n', start), text.size());
      std::wstring line = text.substr(start, end - start);
      if (!line.empty() && line.back() == L'\r') line.pop_back();
      expect(line, Width(control));
      start = end + 1;
    }
  }
}

void ExpectEveryTextFits(HWND window, UINT dpi, const std::string& what) {
  struct Walk {
    UINT dpi;
    const std::string* what;
  } walk{dpi, &what};
  EnumChildWindows(
      window,
      [](HWND control, LPARAM data) -> BOOL {
        const auto& w = *reinterpret_cast<const Walk*>(data);
        ExpectFits(control, w.dpi, *w.what);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&walk));
}

}  // namespace kb::wingui::testing
