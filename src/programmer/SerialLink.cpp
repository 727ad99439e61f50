#include "programmer/SerialLink.h"

#include <utility>

namespace kb::programmer {

SerialLink::SerialLink(SerialDevice& device, std::function<void(const std::string&)> showMessage)
    : device_(device), showMessage_(std::move(showMessage)) {}

void SerialLink::Show(const char* message) const {
  if (showMessage_) showMessage_(message);
}

OpenResult SerialLink::OpenPort(int port) {
  ClosePort(false);
  const OpenResult result = device_.Open(port);
  if (result == OpenResult::Opened) {
    open_ = true;
    port_ = port;
  } else if (result == OpenResult::Failed) {
    Show(link_message::kCreateFile);
  }
  return result;
}

bool SerialLink::ConfigurePort() {
  if (!open_) {
    Show(link_message::kGetCommState);
    return false;
  }
  const auto current = device_.GetLineSettings();
  if (!current) {
    Show(link_message::kGetCommState);
    return false;
  }
  if (!device_.SetLineSettings(kProgrammerLineSettings)) {
    Show(link_message::kSetCommState);
    return false;
  }
  if (!device_.SetImmediateReadTimeouts()) {
    Show(link_message::kSetCommTimeouts);
    return false;
  }
  return true;
}

TransferResult SerialLink::ReadBytes(FrameBuffer& frame, int n, int from) {
  if (!open_) {
    Show(link_message::kReadFile);
    return {};
  }
  const auto read = device_.Read(frame.From(from, n));
  if (!read) {
    Show(link_message::kReadFile);
    return {};
  }
  return {true, read.value};
}

TransferResult SerialLink::WriteBytes(const FrameBuffer& frame, int n) {
  if (!open_) {
    Show(link_message::kWriteFile);
    return {};
  }
  const auto written = device_.Write(frame.First(n));
  if (!written) {
    Show(link_message::kWriteFile);
    return {};
  }
  return {true, written.value};
}

bool SerialLink::RaiseRts() { return open_ && device_.SetRts(true).ok; }

bool SerialLink::DropRts() { return open_ && device_.SetRts(false).ok; }

LineCheck SerialLink::CheckLines() {
  if (!open_) {
    Show(link_message::kGetCommModemStatus);
    return {};
  }
  const auto status = device_.GetModemStatus();
  if (!status) {
    Show(link_message::kGetCommModemStatus);
    return {};
  }
  return {true, status.value.AnyActive()};
}

void SerialLink::ClosePort(bool dropRts) {
  if (!open_) return;
  if (dropRts) (void)device_.SetRts(false);
  device_.Close();
  open_ = false;
  port_ = 0;
}

}  // namespace kb::programmer
