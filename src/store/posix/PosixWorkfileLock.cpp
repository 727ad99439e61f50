#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "store/WorkfileLock.h"

namespace kb::store {
namespace {

#if defined(F_OFD_SETLK)
constexpr int kSetLock = F_OFD_SETLK;
#else
constexpr int kSetLock = F_SETLK;  // per process: two windows of one process share it
#endif

}  // namespace

LockResult WorkfileLock::Take(const std::filesystem::path& lockFile) {
  Release();
  const int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return LockResult::Failed;
  struct flock whole {};
  whole.l_type = F_WRLCK;
  whole.l_whence = SEEK_SET;
  whole.l_start = 0;
  whole.l_len = 0;  // to the end of the file, however long
  if (::fcntl(fd, kSetLock, &whole) != 0) {
    const int error = errno;
    ::close(fd);
    return error == EAGAIN || error == EACCES ? LockResult::HeldElsewhere : LockResult::Failed;
  }
  handle_ = fd;
  return LockResult::Held;
}

void WorkfileLock::Release() {
  if (handle_ == kNone) return;
  ::close(handle_);  // closing the file releases its lock
  handle_ = kNone;
}

}  // namespace kb::store
