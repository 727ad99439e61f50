#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "store/FileCalls.h"

namespace kb::store::file_calls {

namespace {

// Refuses anything but a regular file once it is open: a device name such as NUL opens
// as a character device. A folder does not open at all; OpenFailure names it.
int OpenRegularFile(const std::filesystem::path& path, int flags, std::error_code& error) {
  const int fd = ::_wopen(path.c_str(), flags | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    error = OpenFailure(path);
    return -1;
  }
  struct _stat64 status {};
  if (::_fstat64(fd, &status) != 0) {
    error = LastError();
  } else if ((status.st_mode & _S_IFMT) != _S_IFREG) {
    error = NotRegularFile();
  } else {
    error.clear();
    return fd;
  }
  ::_close(fd);
  return -1;
}

}  // namespace

int OpenForReading(const std::filesystem::path& path, std::error_code& error) {
  return OpenRegularFile(path, _O_RDONLY, error);
}

// Windows files carry no owner-only mode bit; the folder's access rules apply.
int CreateNew(const std::filesystem::path& path, const std::filesystem::path&) {
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int MakeFolder(const std::filesystem::path& path) { return ::_wmkdir(path.c_str()); }

int OpenForAppending(const std::filesystem::path& path, std::error_code& error) {
  return OpenRegularFile(path, _O_RDWR | _O_APPEND | _O_CREAT, error);
}

long long SeekTo(int fd, long long offset, int whence) { return ::_lseeki64(fd, offset, whence); }

long ReadSome(int fd, char* buffer, std::size_t size) {
  return ::_read(fd, buffer, static_cast<unsigned>(size));
}

long WriteSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}

int SyncFile(int fd) { return ::_commit(fd); }

int CloseFile(int fd) { return ::_close(fd); }

// Windows offers no way to flush a directory; the entry is left to the file system.
void SyncDirectory(const std::filesystem::path&) {}

}  // namespace kb::store::file_calls
