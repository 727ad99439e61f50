#include "programmer/win32/Win32SerialDevice.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <memory>
#include <string>

#include "programmer/PortNames.h"
#include "programmer/SystemSerialDevice.h"

namespace kb::programmer {

namespace {

HANDLE AsHandle(void* handle) { return static_cast<HANDLE>(handle); }

int LastErrorCode() { return static_cast<int>(::GetLastError()); }

// Must directly follow the failing call, because another Windows call in between may replace the
// thread's last error.
SerialStatus SystemFailure() { return SerialStatus::Failure(SerialError::System, LastErrorCode()); }

SerialStatus NotOpen() { return SerialStatus::Failure(SerialError::NotOpen); }

}  // namespace

std::string Win32PortName(int port) {
  if (port < kFirstPort || port > kLastPort) return {};
  // The escaped literal yields \\.\COM, so port 10 becomes \\.\COM10.
  return "\\\\.\\COM" + std::to_string(port);
}

std::unique_ptr<SerialDevice> MakeSystemSerialDevice(const PortMap& /*devices*/) {
  return std::make_unique<Win32SerialDevice>();
}

std::string Win32SerialDevice::DeviceName(int port) const { return Win32PortName(port); }

std::string Win32SerialDevice::LastOpenFailure() const {
  if (lastOpenError_ == 0) return {};
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address through the cast
  // pointer, so the buffer has to be released with LocalFree. On failure the length is 0 and the
  // pointer stays null, which gives an empty message.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, lastOpenError_, 0, reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  ::LocalFree(text);
  // The system's texts end in a full stop and a line break; the hint goes on after them.
  while (!message.empty() && (message.back() == L'\n' || message.back() == L'\r' ||
                              message.back() == L'.' || message.back() == L' '))
    message.pop_back();
  // Reached when the system has no text for the code, or one made only of trimmed characters; code
  // 5 would then read "system error 5".
  if (message.empty()) return "system error " + std::to_string(lastOpenError_);
  // The first call only measures. The length is passed explicitly, so no terminating zero is
  // counted and the string gets exactly the converted bytes.
  const int size = ::WideCharToMultiByte(
      CP_UTF8, 0, message.data(), static_cast<int>(message.size()), nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, message.data(), static_cast<int>(message.size()), utf8.data(),
                        size, nullptr, nullptr);
  return utf8;
}

Win32SerialDevice::~Win32SerialDevice() { Close(); }

OpenResult Win32SerialDevice::Open(int port) {
  // A second Open leaves the current port and the stored error code untouched; Close has to come
  // first.
  if (IsOpen()) return OpenResult::Failed;
  const std::string name = Win32PortName(port);
  if (name.empty()) {
    // No system call was made for a number out of range, so a code is set by hand to give
    // LastOpenFailure something to describe.
    lastOpenError_ = ERROR_FILE_NOT_FOUND;
    return OpenResult::Unavailable;
  }
  // Share mode 0 keeps every other open out while this handle lives. Without the overlapped flag,
  // reads and writes are synchronous, which is why they pass a null OVERLAPPED.
  const HANDLE handle = ::CreateFileA(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  // CreateFile reports failure with INVALID_HANDLE_VALUE, not null. Testing it before storing
  // keeps handle_ null whenever no port is open, as IsOpen expects.
  if (handle == INVALID_HANDLE_VALUE) {
    lastOpenError_ = ::GetLastError();
    return lastOpenError_ == 0 || lastOpenError_ == 1 ? OpenResult::Failed
                                                      : OpenResult::Unavailable;
  }
  handle_ = handle;
  lastOpenError_ = 0;
  return OpenResult::Opened;
}

SerialResult<LineSettings> Win32SerialDevice::GetLineSettings() {
  if (!IsOpen()) return SerialResult<LineSettings>::Failure(SerialError::NotOpen);
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  if (!::GetCommState(AsHandle(handle_), &dcb))
    return SerialResult<LineSettings>::Failure(SystemFailure());
  LineSettings settings;
  settings.baudRate = static_cast<int>(dcb.BaudRate);
  settings.dataBits = dcb.ByteSize;
  // Mark and space parity have no counterpart here and read as None; likewise 1.5 stop bits read
  // as One below.
  settings.parity = dcb.Parity == ODDPARITY    ? Parity::Odd
                    : dcb.Parity == EVENPARITY ? Parity::Even
                                               : Parity::None;
  settings.stopBits = dcb.StopBits == TWOSTOPBITS ? StopBits::Two : StopBits::One;
  settings.dtrOn = dcb.fDtrControl == DTR_CONTROL_ENABLE;
  settings.rtsOn = dcb.fRtsControl == RTS_CONTROL_ENABLE;
  // Any kind of handshake counts, hardware or XON/XOFF, on either direction.
  settings.flowControl = dcb.fOutxCtsFlow || dcb.fOutxDsrFlow || dcb.fOutX || dcb.fInX ||
                         dcb.fRtsControl == RTS_CONTROL_HANDSHAKE ||
                         dcb.fDtrControl == DTR_CONTROL_HANDSHAKE;
  return SerialResult<LineSettings>::Success(settings);
}

SerialStatus Win32SerialDevice::SetLineSettings(const LineSettings& settings) {
  if (!IsOpen()) return NotOpen();
  // Checked before the port is touched, so refused settings leave the line as it was.
  if (settings.baudRate <= 0 || settings.dataBits < 5 || settings.dataBits > 8)
    return SerialStatus::Failure(SerialError::Unsupported);
  DCB dcb{};
  dcb.DCBlength = sizeof(dcb);
  // Starting from the driver's current block keeps the fields not assigned below, such as buffer
  // thresholds, at values the driver already holds.
  if (!::GetCommState(AsHandle(handle_), &dcb)) return SystemFailure();
  dcb.BaudRate = static_cast<DWORD>(settings.baudRate);
  dcb.ByteSize = static_cast<BYTE>(settings.dataBits);
  dcb.Parity = settings.parity == Parity::Odd    ? ODDPARITY
               : settings.parity == Parity::Even ? EVENPARITY
                                                 : NOPARITY;
  dcb.StopBits = settings.stopBits == StopBits::Two ? TWOSTOPBITS : ONESTOPBIT;
  // Raw binary transfer; everything the flags word does not switch on is off.
  dcb.fBinary = TRUE;
  // Turns off only the checking of received parity; the parity bit itself still follows
  // dcb.Parity.
  dcb.fParity = FALSE;
  dcb.fOutxCtsFlow = settings.flowControl ? TRUE : FALSE;
  dcb.fOutxDsrFlow = FALSE;
  dcb.fDtrControl = settings.dtrOn ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = FALSE;
  dcb.fTXContinueOnXoff = FALSE;
  dcb.fOutX = FALSE;
  dcb.fInX = FALSE;
  dcb.fErrorChar = FALSE;
  dcb.fNull = FALSE;
  // Flow control takes over RTS, so rtsOn counts only without it: flowControl true with rtsOn
  // false still gives HANDSHAKE. Together with fOutxCtsFlow above, this makes RTS/CTS the one
  // handshake that can be switched on.
  dcb.fRtsControl = settings.flowControl ? RTS_CONTROL_HANDSHAKE
                    : settings.rtsOn     ? RTS_CONTROL_ENABLE
                                         : RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = FALSE;
  if (!::SetCommState(AsHandle(handle_), &dcb)) return SystemFailure();
  return SerialStatus::Success();
}

SerialStatus Win32SerialDevice::SetImmediateReadTimeouts() {
  if (!IsOpen()) return NotOpen();
  COMMTIMEOUTS timeouts{};
  // MAXDWORD with both read totals at 0 is the special combination that makes ReadFile return at
  // once with whatever has arrived, even nothing. A zero interval would instead mean no read
  // timeout, and a read would wait for a full buffer.
  timeouts.ReadIntervalTimeout = MAXDWORD;
  timeouts.ReadTotalTimeoutMultiplier = 0;
  timeouts.ReadTotalTimeoutConstant = 0;
  // Zero write totals mean that writes have no time limit.
  timeouts.WriteTotalTimeoutMultiplier = 0;
  timeouts.WriteTotalTimeoutConstant = 0;
  if (!::SetCommTimeouts(AsHandle(handle_), &timeouts)) return SystemFailure();
  return SerialStatus::Success();
}

SerialResult<int> Win32SerialDevice::Read(std::span<std::uint8_t> buffer) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  DWORD count = 0;
  if (!::ReadFile(AsHandle(handle_), buffer.data(), static_cast<DWORD>(buffer.size()), &count,
                  nullptr))
    return SerialResult<int>::Failure(SystemFailure());
  // A count of 0 is a success: with immediate timeouts it means that no byte was waiting.
  return SerialResult<int>::Success(static_cast<int>(count));
}

SerialResult<int> Win32SerialDevice::Write(std::span<const std::uint8_t> bytes) {
  if (!IsOpen()) return SerialResult<int>::Failure(SerialError::NotOpen);
  DWORD count = 0;
  if (!::WriteFile(AsHandle(handle_), bytes.data(), static_cast<DWORD>(bytes.size()), &count,
                   nullptr))
    return SerialResult<int>::Failure(SystemFailure());
  // The count comes from the driver and callers should compare it with the size they passed.
  return SerialResult<int>::Success(static_cast<int>(count));
}

SerialStatus Win32SerialDevice::SetRts(bool on) {
  if (!IsOpen()) return NotOpen();
  // Switches the line directly, without rewriting the control block. Windows does not allow this
  // while RTS handshaking is on.
  if (!::EscapeCommFunction(AsHandle(handle_), on ? SETRTS : CLRRTS)) return SystemFailure();
  return SerialStatus::Success();
}

SerialResult<ModemStatus> Win32SerialDevice::GetModemStatus() {
  if (!IsOpen()) return SerialResult<ModemStatus>::Failure(SerialError::NotOpen);
  DWORD bits = 0;
  if (!::GetCommModemStatus(AsHandle(handle_), &bits))
    return SerialResult<ModemStatus>::Failure(SystemFailure());
  // MS_CTS_ON, MS_DSR_ON, MS_RING_ON and MS_RLSD_ON are 0x10, 0x20, 0x40, 0x80.
  return SerialResult<ModemStatus>::Success(
      ModemStatus{static_cast<std::uint8_t>(bits & kModemAllInputs)});
}

void Win32SerialDevice::Close() {
  if (!IsOpen()) return;
  ::CloseHandle(AsHandle(handle_));
  // Makes IsOpen false, so a repeated Close, or the destructor after one, does not close the
  // handle twice.
  handle_ = nullptr;
}

// GetModemStatus passes the Windows bits on without translating them, so the build stops if the
// two sets of values ever differ.
static_assert(MS_CTS_ON == kModemCts && MS_DSR_ON == kModemDsr && MS_RING_ON == kModemRing &&
              MS_RLSD_ON == kModemDcd);

}  // namespace kb::programmer
