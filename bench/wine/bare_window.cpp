// The floor keyburn.exe's start and end are measured against: a bare Win32 program with
// keyburn.exe's import table (the same system DLLs) and its manifest, that opens one
// window, says so on its standard output as keyburn.exe --startup-probe says its first
// status text, and ends with the window still shown, as keyburn.exe does. Whatever it
// takes under Wine is Wine's; what keyburn.exe takes beyond it is keyburn.exe's own.
// Run by bench/wine/start_and_exit.py.
//
//   bare_window.exe [--destroy]
// --destroy: closes the window (DestroyWindow) before it ends, which under Wine without a
// window manager waits up to two seconds for the window to be withdrawn.
#include <windows.h>
// windows.h first: these need its types.
#include <commctrl.h>
#include <shlobj.h>
#include <sql.h>

#include <chrono>
#include <cstdio>

namespace {

const auto kStarted = std::chrono::steady_clock::now();

void Say(const char* what) {
  char line[80];
  const auto elapsed = std::chrono::steady_clock::now() - kStarted;
  const int length = std::snprintf(line, sizeof line, "%s %.1f ms after start\n", what,
                                   std::chrono::duration<double, std::milli>(elapsed).count());
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), line, static_cast<DWORD>(length), &written, nullptr);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wParam, lParam);
}

// Calls into the DLLs keyburn.exe imports and the window does not otherwise need, so that
// the linker keeps each in the import table; never run (no argument asks for it).
void KeepImports() {
  PWSTR documents = nullptr;
  SHGetKnownFolderPath(FOLDERID_Documents, 0, nullptr, &documents);
  CoTaskMemFree(documents);
  SQLHANDLE environment = nullptr;
  SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous*/, PWSTR commandLine, int /*show*/) {
  const bool destroy = commandLine != nullptr && lstrcmpW(commandLine, L"--destroy") == 0;
  if (commandLine != nullptr && lstrcmpW(commandLine, L"--keep-imports") == 0) KeepImports();
  INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);

  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = WindowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  windowClass.lpszClassName = L"BareWindow";
  RegisterClassW(&windowClass);
  HWND window =
      CreateWindowExW(0, L"BareWindow", L"Bare window", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                      CW_USEDEFAULT, 640, 480, nullptr, nullptr, instance, nullptr);
  HFONT font =
      CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
  HWND label = CreateWindowExW(0, L"STATIC", L"Bare window", WS_CHILD | WS_VISIBLE, 8, 8, 200, 20,
                               window, nullptr, instance, nullptr);
  SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);
  // Shown and painted: the moment keyburn.exe's probe compares with.
  Say("window shown");
  if (destroy) {
    DestroyWindow(window);
  } else {
    PostQuitMessage(0);
  }

  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  DeleteObject(font);
  return static_cast<int>(message.wParam);
}
