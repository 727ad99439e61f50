#include <windows.h>

#include "store/WorkfileLock.h"

namespace kb::store {

LockResult WorkfileLock::Take(const std::filesystem::path& lockFile) {
  Release();
  // No sharing: while this handle is open no other program may open the file, on a
  // local disk or through a file server.
  const HANDLE handle = ::CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                      OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    const DWORD error = ::GetLastError();
    return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION
               ? LockResult::HeldElsewhere
               : LockResult::Failed;
  }
  handle_ = handle;
  return LockResult::Held;
}

void WorkfileLock::Release() {
  if (handle_ == nullptr) return;
  ::CloseHandle(handle_);
  handle_ = nullptr;
}

}  // namespace kb::store
