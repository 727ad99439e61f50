#include "store/Journal.h"

#include <cerrno>
#include <cstdio>
#include <system_error>

#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kb::store {
namespace {

namespace fs = std::filesystem;

std::error_code LastError() { return {errno, std::generic_category()}; }

// The platform calls of an append: open for appending (created when missing; reads
// are allowed, writes always go to the end), seek, read, write, flush and close.
#if defined(_WIN32)

int OpenForAppending(const fs::path& path) {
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
// Windows offers no way to flush a directory; the new entry is left to the file system.
void SyncDirectory(const fs::path&) {}

#else

int OpenForAppending(const fs::path& path) {
  return ::open(path.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
}
long long SeekTo(int fd, long long offset, int whence) { return ::lseek(fd, offset, whence); }
long ReadSome(int fd, char* buffer, std::size_t size) { return ::read(fd, buffer, size); }
long WriteSome(int fd, const char* data, std::size_t size) { return ::write(fd, data, size); }
int SyncFile(int fd) { return ::fsync(fd); }
int CloseFile(int fd) { return ::close(fd); }
// A month's new file must survive a power loss with its name, not only its bytes.
// Best effort: some file systems do not sync directories.
void SyncDirectory(const fs::path& dir) {
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

#endif

// Whether the file of `size` bytes ends inside a line (a write torn by a crash).
bool EndsInsideLine(int fd, long long size) {
  if (size <= 0) return false;
  char last = '\n';
  if (SeekTo(fd, size - 1, SEEK_SET) != size - 1 || ReadSome(fd, &last, 1) != 1) return false;
  return last != '\n';
}

std::error_code Injected(const WriteStepHook& hook, WriteStep step, const fs::path& path) {
  if (!hook) return {};
  const int error = hook(step, path);
  return error == 0 ? std::error_code{} : std::error_code{error, std::generic_category()};
}

std::error_code Append(const fs::path& path, const std::string& line, const WriteStepHook& hook) {
  const int fd = OpenForAppending(path);
  if (fd < 0) return LastError();
  const long long size = SeekTo(fd, 0, SEEK_END);
  std::string bytes;
  if (size == 0) bytes = kJournalHeader;
  if (EndsInsideLine(fd, size)) bytes = "\r\n";
  bytes += line;

  std::error_code error = Injected(hook, WriteStep::WriteBytes, path);
  std::string_view rest = bytes;
  while (!error && !rest.empty()) {
    const long written = WriteSome(fd, rest.data(), rest.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      error = written < 0 ? LastError() : std::make_error_code(std::errc::io_error);
      break;
    }
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  if (!error) error = Injected(hook, WriteStep::Flush, path);
  if (!error && SyncFile(fd) != 0) error = LastError();
  if (CloseFile(fd) != 0 && !error) error = LastError();
  if (!error && size == 0) SyncDirectory(path.parent_path());
  return error;
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n % 100);
  return text;
}

}  // namespace

std::string JournalFileName(const controls::LocalDateTime& time) {
  char name[32];
  std::snprintf(name, sizeof name, "Journal-%04d-%02d.csv", time.year % 10000, time.month % 100);
  return name;
}

std::string IsoLocalTime(const controls::LocalDateTime& time, int utcOffsetMinutes) {
  char text[40];
  const int offset = utcOffsetMinutes < 0 ? -utcOffsetMinutes : utcOffsetMinutes;
  std::snprintf(text, sizeof text, "%04d-%s-%sT%s:%s:%s%c%s:%s", time.year % 10000,
                TwoDigits(time.month).c_str(), TwoDigits(time.day).c_str(),
                TwoDigits(time.hour).c_str(), TwoDigits(time.minute).c_str(),
                TwoDigits(time.second).c_str(), utcOffsetMinutes < 0 ? '-' : '+',
                TwoDigits(offset / 60).c_str(), TwoDigits(offset % 60).c_str());
  return text;
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

std::string FormatJournalLine(const JournalEntry& entry) {
  const std::string time = IsoLocalTime(entry.time, entry.utcOffsetMinutes);
  std::string line;
  bool first = true;
  for (const std::string_view field :
       {std::string_view(time), std::string_view(entry.action), std::string_view(entry.result),
        std::string_view(entry.verify), std::string_view(entry.ser0), std::string_view(entry.ser1),
        std::string_view(entry.config), std::string_view(entry.key1Method),
        std::string_view(entry.key2Method), std::string_view(entry.key1Check),
        std::string_view(entry.key2Check), std::string_view(entry.workfile),
        std::string_view(entry.port)}) {
    if (!first) line += ',';
    first = false;
    line += CsvField(field);
  }
  line += "\r\n";
  return line;
}

WriteResult AppendJournalEntry(const fs::path& dir, const JournalEntry& entry,
                               const WriteStepHook& hook) {
  const fs::path path = dir / JournalFileName(entry.time);
  const std::error_code error = Append(path, FormatJournalLine(entry), hook);
  if (!error) return {};
  return {WriteErrorText(path, error.message())};
}

}  // namespace kb::store
