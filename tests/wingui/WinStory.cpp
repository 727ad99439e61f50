#include "wingui/WinStory.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "wingui/MessageLoop.h"
#include "wingui/Wide.h"

namespace kb::wingui::testing {

WinStory::WinStory() { ShowWindowOnModel(); }

WinStory::~WinStory() { view.reset(); }

void WinStory::ShowWindowOnModel() {
  view.reset();
  view = std::make_unique<MainWindowView>(*kbrn);
  ShowWindow(view->Handle(), SW_SHOW);
  UpdateWindow(view->Handle());
  Pump();
}

HWND WinStory::Control(std::string_view name) const {
  HWND control = view->ControlHandle(name);
  EXPECT_NE(control, nullptr) << name;
  return control;
}

std::wstring WinStory::Text(std::string_view name) const {
  HWND control = Control(name);
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

bool WinStory::Enabled(std::string_view name) const { return IsWindowEnabled(Control(name)) != 0; }

void WinStory::Click(std::string_view name) {
  SendMessageW(Control(name), BM_CLICK, 0, 0);
  Pump();
}

void WinStory::Type(std::string_view name, std::wstring_view characters) {
  HWND control = Control(name);
  for (wchar_t character : characters) SendMessageW(control, WM_CHAR, character, 1);
  Pump();
}

void WinStory::Key(std::string_view name, WPARAM key) {
  SendMessageW(Control(name), WM_KEYDOWN, key, 1);
  Pump();
}

void WinStory::AltKey(std::string_view name, wchar_t letter) {
  HWND control = Control(name);
  // Alt held: bit 29 of the key data.
  constexpr LPARAM kAltDown = LPARAM{1} << 29 | 1;
  SendMessageW(control, WM_SYSKEYDOWN, static_cast<WPARAM>(letter), kAltDown);
  SendMessageW(control, WM_SYSCHAR, static_cast<WPARAM>(letter + (L'a' - L'A')), kAltDown);
  Pump();
}

void WinStory::Choose(std::string_view name, int index) {
  HWND box = Control(name);
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
  // What the box tells its window when the operator picks an item.
  SendMessageW(GetParent(box), WM_COMMAND,
               MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(box)), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
  Pump();
}

void WinStory::Pump() { PumpMessages(*view); }

HWND WinStory::RestMouseOn(HWND control) {
  RECT rect{};
  GetWindowRect(control, &rect);
  const POINT at{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
  SetCursorPos(at.x, at.y);
  HWND target = WindowFromPoint(at);
  POINT local = at;
  ScreenToClient(target, &local);
  SendMessageW(target, WM_MOUSEMOVE, 0, MAKELPARAM(local.x, local.y));
  // The tooltip times the mouse's rest with its timer 1 (the common controls' and
  // Wine's "show" timer): that time is up at once, without waiting for it.
  constexpr WPARAM kTooltipShowTimer = 1;
  SendMessageW(view->Tooltip(), WM_TIMER, kTooltipShowTimer, 0);
  return view->TipShowing();
}

void WinStory::MoveMouseAway() {
  SendMessageW(view->Tooltip(), TTM_POP, 0, 0);
  SetCursorPos(0, 0);
}

namespace {

std::uint32_t Crc(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0xFFFFFFFFU) {
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320U & (0U - (crc & 1U)));
  }
  return crc;
}

void Put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void Chunk(std::vector<std::uint8_t>& png, const char* type,
           const std::vector<std::uint8_t>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  std::vector<std::uint8_t> body(type, type + 4);
  body.insert(body.end(), data.begin(), data.end());
  png.insert(png.end(), body.begin(), body.end());
  Put32(png, Crc(body.data(), body.size()) ^ 0xFFFFFFFFU);
}

// A PNG of 24-bit rows, compressed with stored deflate blocks: large, but exact and
// needing no library.
std::vector<std::uint8_t> Png(int width, int height, const std::vector<std::uint8_t>& rgb) {
  std::vector<std::uint8_t> raw;
  const auto row = static_cast<std::size_t>(width) * 3;
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);
    const auto start = rgb.begin() + static_cast<std::ptrdiff_t>(row * static_cast<std::size_t>(y));
    raw.insert(raw.end(), start, start + static_cast<std::ptrdiff_t>(row));
  }
  std::vector<std::uint8_t> zlib{0x78, 0x01};
  for (std::size_t at = 0; at < raw.size() || at == 0;) {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + size >= raw.size();
    zlib.push_back(last ? 1 : 0);
    zlib.push_back(static_cast<std::uint8_t>(size & 0xFF));
    zlib.push_back(static_cast<std::uint8_t>(size >> 8));
    zlib.push_back(static_cast<std::uint8_t>(~size & 0xFF));
    zlib.push_back(static_cast<std::uint8_t>((~size >> 8) & 0xFF));
    zlib.insert(zlib.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                raw.begin() + static_cast<std::ptrdiff_t>(at + size));
    at += size;
    if (last) break;
  }
  std::uint32_t a = 1;
  std::uint32_t b = 0;
  for (std::uint8_t byte : raw) {
    a = (a + byte) % 65521U;
    b = (b + a) % 65521U;
  }
  Put32(zlib, (b << 16) | a);
  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0});
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", {});
  return png;
}

}  // namespace

Picture Grab(HWND window, HWND popup) {
  // The client area: without a window manager (Xvfb) nobody draws the frame.
  RECT rect{};
  GetClientRect(window, &rect);
  MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rect), 2);
  if (popup != nullptr) {
    RECT shown{};
    GetWindowRect(popup, &shown);
    UnionRect(&rect, &rect, &shown);
  }
  Picture picture{rect.right - rect.left, rect.bottom - rect.top, {}};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, picture.width, picture.height, screen, rect.left, rect.top, SRCCOPY);
  SelectObject(memory, old);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = picture.width;
  info.bmiHeader.biHeight = -picture.height;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  std::vector<std::uint8_t> bgra(static_cast<std::size_t>(picture.width) *
                                 static_cast<std::size_t>(picture.height) * 4);
  GetDIBits(memory, bitmap, 0, static_cast<UINT>(picture.height), bgra.data(), &info,
            DIB_RGB_COLORS);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  picture.rgb.reserve(bgra.size() / 4 * 3);
  for (std::size_t i = 0; i < bgra.size(); i += 4)
    picture.rgb.insert(picture.rgb.end(), {bgra[i + 2], bgra[i + 1], bgra[i]});
  return picture;
}

void SavePicture(const Picture& picture, const std::string& file) {
  const std::vector<std::uint8_t> png = Png(picture.width, picture.height, picture.rgb);
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

void SaveScreenshot(HWND window, const std::string& file, HWND popup) {
  if (popup == nullptr)
    SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  SavePicture(Grab(window, popup), file);
}

}  // namespace kb::wingui::testing
