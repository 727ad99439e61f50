#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "store/FileCalls.h"

namespace kb::store::file_calls {

namespace {

constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

// Opens without blocking (a FIFO's open would wait for a writer), refuses anything but a
// regular file, then makes the descriptor blocking again as the readers and writers
// expect.
int OpenRegularFile(const std::filesystem::path& path, int flags, std::error_code& error) {
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, kOwnerOnlyFile);
  if (fd < 0) {
    error = OpenFailure(path);
    return -1;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    error = LastError();
  } else if (!S_ISREG(status.st_mode)) {
    error = NotRegularFile();
  } else {
    const int mode = ::fcntl(fd, F_GETFL);
    if (mode >= 0 && ::fcntl(fd, F_SETFL, mode & ~O_NONBLOCK) == 0) {
      error.clear();
      return fd;
    }
    error = LastError();
  }
  ::close(fd);
  return -1;
}

}  // namespace

int OpenForReading(const std::filesystem::path& path, std::error_code& error) {
  return OpenRegularFile(path, O_RDONLY, error);
}

int CreateNew(const std::filesystem::path& path, const std::filesystem::path& target) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kOwnerOnlyFile);
  if (fd < 0) return -1;
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    const int error = errno;
    ::close(fd);
    errno = error;
    return -1;
  }
  return fd;
}

int MakeFolder(const std::filesystem::path& path) {
  return ::mkdir(path.c_str(), kOwnerOnlyFolder);
}

int OpenForAppending(const std::filesystem::path& path, std::error_code& error) {
  return OpenRegularFile(path, O_RDWR | O_APPEND | O_CREAT, error);
}

long long SeekTo(int fd, long long offset, int whence) { return ::lseek(fd, offset, whence); }

long ReadSome(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

int SyncFile(int fd) { return ::fsync(fd); }

int CloseFile(int fd) { return ::close(fd); }

void SyncDirectory(const std::filesystem::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace kb::store::file_calls
