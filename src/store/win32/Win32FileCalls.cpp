#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include "store/FileCalls.h"

namespace kb::store::file_calls {

int OpenForReading(const std::filesystem::path& path) {
  return ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
}

// Windows files carry no owner-only mode bit; the folder's access rules apply.
int CreateNew(const std::filesystem::path& path, const std::filesystem::path&) {
  return ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
}

int MakeFolder(const std::filesystem::path& path) { return ::_wmkdir(path.c_str()); }

int OpenForAppending(const std::filesystem::path& path) {
  return ::_wopen(path.c_str(), _O_RDWR | _O_APPEND | _O_CREAT | _O_BINARY, _S_IREAD | _S_IWRITE);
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
