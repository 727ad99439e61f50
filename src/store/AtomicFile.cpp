#include "store/AtomicFile.h"

#include <cerrno>
#include <system_error>

#include "store/DiskName.h"

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace kb::store {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

// The few system calls that differ between platforms. Each returns an empty
// error_code on success.
#if defined(_WIN32)

std::error_code OpenForReading(const fs::path& path, int& fd) {
  fd = ::_wopen(path.c_str(), _O_RDONLY | _O_BINARY);
  return fd < 0 ? LastError() : std::error_code{};
}

// Windows files carry no owner-only mode bit; the folder's access rules apply.
std::error_code CreateNew(const fs::path& path, const fs::path&, NewFileAccess, int& fd) {
  fd = ::_wopen(path.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
  return fd < 0 ? LastError() : std::error_code{};
}

long ReadSome(int fd, char* buffer, std::size_t size) {
  return ::_read(fd, buffer, static_cast<unsigned>(size));
}

long WriteSome(int fd, const char* data, std::size_t size) {
  return ::_write(fd, data, static_cast<unsigned>(size));
}

std::error_code SyncFile(int fd) { return ::_commit(fd) != 0 ? LastError() : std::error_code{}; }

int CloseFile(int fd) { return ::_close(fd); }

// Windows offers no way to flush a directory; the rename is left to the file system.
void SyncDirectory(const fs::path&) {}

#else

std::error_code OpenForReading(const fs::path& path, int& fd) {
  fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  return fd < 0 ? LastError() : std::error_code{};
}

// Creates the temporary file. When the target exists the new file takes its permission
// bits, so that replacing a file never opens it to more (or fewer) people; a new file is
// created owner-only or as the umask allows.
std::error_code CreateNew(const fs::path& path, const fs::path& target, NewFileAccess access,
                          int& fd) {
  const mode_t mode = access == NewFileAccess::OwnerOnly ? 0600 : 0666;
  fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
  if (fd < 0) return LastError();
  struct stat existing {};
  if (::stat(target.c_str(), &existing) == 0 && ::fchmod(fd, existing.st_mode & 07777) != 0) {
    const std::error_code error = LastError();
    ::close(fd);
    fd = -1;
    return error;
  }
  return {};
}

long ReadSome(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }

long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }

std::error_code SyncFile(int fd) { return ::fsync(fd) != 0 ? LastError() : std::error_code{}; }

int CloseFile(int fd) { return ::close(fd); }

// Makes the rename itself survive a power loss. Best effort: some file systems do not
// sync directories, and the new content is in place either way.
void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

#endif

std::error_code WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const long written = WriteSome(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return LastError();
    }
    if (written == 0) return std::make_error_code(std::errc::io_error);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

std::error_code Injected(const WriteStepHook& hook, WriteStep step, const fs::path& target) {
  if (!hook) return {};
  const int error = hook(step, target);
  return error == 0 ? std::error_code{} : std::error_code{error, std::generic_category()};
}

// Runs the four steps; on failure returns the error with the temporary file removed.
std::error_code ReplaceFile(const fs::path& path, std::string_view bytes, const WriteStepHook& hook,
                            NewFileAccess access) {
  fs::path temporary = path;
  temporary += ".tmp";

  // A temporary file left behind by a process that was killed is stale: remove it so
  // that the exclusive creation below can succeed.
  std::error_code ignored;
  fs::remove(temporary, ignored);

  int fd = -1;
  std::error_code error = Injected(hook, WriteStep::CreateTemporary, path);
  if (!error) error = CreateNew(temporary, path, access, fd);
  if (error) return error;

  error = Injected(hook, WriteStep::WriteBytes, path);
  if (!error) error = WriteAll(fd, bytes);
  if (!error) error = Injected(hook, WriteStep::Flush, path);
  if (!error) error = SyncFile(fd);
  const int closed = CloseFile(fd);
  if (!error && closed != 0) error = LastError();
  if (!error) error = Injected(hook, WriteStep::Rename, path);
  if (!error) fs::rename(temporary, path, error);

  if (error) {
    fs::remove(temporary, ignored);
    return error;
  }
  SyncDirectory(path.parent_path());
  return {};
}

}  // namespace

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  ReadResult result = ReadFileUpTo(path, maxBytes);
  if (result.status != ReadStatus::Read) return std::nullopt;
  return std::move(result.bytes);
}

ReadResult ReadFileUpTo(const fs::path& path, std::size_t maxBytes) {
  int fd = -1;
  if (const std::error_code error = OpenForReading(path, fd)) {
    const bool missing = error == std::errc::no_such_file_or_directory;
    return {missing ? ReadStatus::Missing : ReadStatus::Unreadable, {}};
  }
  std::string content;
  char buffer[8192];
  ReadStatus status = ReadStatus::Read;
  for (;;) {
    const long got = ReadSome(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) status = ReadStatus::Unreadable;
    if (got <= 0) break;
    if (content.size() + static_cast<std::size_t>(got) > maxBytes) {
      status = ReadStatus::TooLarge;
      break;
    }
    content.append(buffer, static_cast<std::size_t>(got));
  }
  CloseFile(fd);
  if (status != ReadStatus::Read) content.clear();
  return {status, std::move(content)};
}

WriteResult WriteFileAtomically(const fs::path& path, std::string_view bytes,
                                const WriteStepHook& hook, NewFileAccess access) {
  const std::error_code error = ReplaceFile(path, bytes, hook, access);
  if (!error) return {};
  return {WriteErrorText(path, error.message())};
}

WriteResult WriteMainAndBackup(const fs::path& main, const fs::path& backup, std::string_view bytes,
                               const WriteStepHook& hook, NewFileAccess access) {
  WriteResult result = WriteFileAtomically(main, bytes, hook, access);
  const WriteResult backupResult = WriteFileAtomically(backup, bytes, hook, access);
  if (!backupResult.Ok()) {
    if (!result.Ok()) result.error += "; ";
    result.error += backupResult.error;
  }
  return result;
}

std::string WriteErrorText(const fs::path& path, const std::string& reason) {
  return "Cannot write \"" + DiskNameText(path) + "\": " + reason;
}

}  // namespace kb::store
