#include "wingui/Console.h"

#include <windows.h>

#include <string>

#include "wingui/Wide.h"

namespace kb::wingui {
namespace {

bool Usable(HANDLE handle) {
  return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
         GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// A text's lines end as Windows ends them, CR LF, where it has a bare LF.
std::string WindowsLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) lines += '\r';
    lines += text[i];
  }
  return lines;
}

void Write(void* handle, std::string_view bytes) {
  if (handle == nullptr || bytes.empty()) return;
  DWORD mode = 0;
  if (GetConsoleMode(handle, &mode) != 0) {
    // A console shows UTF-16, whatever its code page.
    const std::wstring wide = Wide(bytes);
    DWORD written = 0;
    WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  DWORD written = 0;
  WriteFile(handle, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

}  // namespace

Console::Console() {
  HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
  if (!Usable(out) || !Usable(err)) {
    if (AttachConsole(ATTACH_PARENT_PROCESS) != 0) {
      HANDLE console =
          CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                      nullptr, OPEN_EXISTING, 0, nullptr);
      if (!Usable(out)) out = console;
      if (!Usable(err)) err = console;
      attached_ = console;
    }
  }
  out_ = Usable(out) ? out : nullptr;
  err_ = Usable(err) ? err : nullptr;
}

void Console::ReleaseAttached() {
  if (attached_ == nullptr) return;
  if (out_ == attached_) out_ = nullptr;
  if (err_ == attached_) err_ = nullptr;
  if (attached_ != INVALID_HANDLE_VALUE) CloseHandle(attached_);
  attached_ = nullptr;
  FreeConsole();
}

void Console::Out(std::string_view text) const { Write(out_, WindowsLines(text)); }

void Console::Err(std::string_view text) const { Write(err_, WindowsLines(text)); }

void Console::OutBytes(std::string_view bytes) const { Write(out_, bytes); }

}  // namespace kb::wingui
