#include "store/AtomicFile.h"

#include <cerrno>
#include <system_error>

#include "store/DiskName.h"
#include "store/FileCalls.h"

namespace kb::store {

namespace fs = std::filesystem;
using namespace file_calls;

namespace {

// More links than this on the way to a file is a loop, as the system counts them.
constexpr int kMaxLinks = 40;

// The file behind `path`: each symbolic link on the way is followed, a relative one from
// its own folder. nullopt for a loop of links.
std::optional<fs::path> FollowLinks(const fs::path& path) {
  fs::path file = path;
  for (int links = 0; links <= kMaxLinks; ++links) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(file, error))) return file;
    const fs::path target = fs::read_symlink(file, error);
    if (error) return file;
    file = target.is_absolute() ? target : file.parent_path() / target;
  }
  return std::nullopt;
}

// Runs the four steps on `file`, the file behind `path`; the hook is told `path`. On
// failure returns the error with the temporary file removed. `inTheWay`: the temporary
// file's name is taken by something that is no regular file and could not be removed
// (a folder that holds files), which is left as it is.
std::error_code ReplaceFile(const fs::path& path, const fs::path& file, std::string_view bytes,
                            const WriteStepHook& hook, bool& inTheWay) {
  fs::path temporary = file;
  temporary += ".tmp";

  // A temporary file left behind by a process that was killed is stale: remove it so
  // that the exclusive creation below can succeed. A folder that holds files is not
  // removed: it is nobody's save.
  std::error_code ignored;
  fs::remove(temporary, ignored);

  std::error_code error = InjectedFailure(hook, WriteStep::CreateTemporary, path);
  if (error) return error;
  const int fd = CreateNew(temporary, file);
  if (fd < 0) {
    error = LastError();
    const fs::file_status status = fs::symlink_status(temporary, ignored);
    inTheWay = fs::exists(status) && !fs::is_regular_file(status);
    return error;
  }

  error = InjectedFailure(hook, WriteStep::WriteBytes, path);
  if (!error) error = WriteAll(fd, bytes);
  if (!error) error = InjectedFailure(hook, WriteStep::Flush, path);
  if (!error && SyncFile(fd) != 0) error = LastError();
  if (CloseFile(fd) != 0 && !error) error = LastError();
  if (!error) error = InjectedFailure(hook, WriteStep::Rename, path);
  if (!error) fs::rename(temporary, file, error);

  if (error) {
    fs::remove(temporary, ignored);
    return error;
  }
  SyncDirectory(file.parent_path());
  return {};
}

}  // namespace

fs::path ReplacedFile(const fs::path& path) { return FollowLinks(path).value_or(path); }

fs::path TemporaryFileOf(const fs::path& path) {
  fs::path temporary = ReplacedFile(path);
  temporary += ".tmp";
  return temporary;
}

std::optional<std::string> ReadWholeFile(const fs::path& path, std::size_t maxBytes) {
  ReadResult result = ReadFileUpTo(path, maxBytes);
  if (result.status != ReadStatus::Read) return std::nullopt;
  return std::move(result.bytes);
}

ReadResult ReadFileUpTo(const fs::path& path, std::size_t maxBytes) {
  std::error_code error;
  const int fd = OpenForReading(path, error);
  if (fd < 0) {
    if (error == std::errc::no_such_file_or_directory) return {ReadStatus::Missing, {}};
    return {error == NotRegularFile() ? ReadStatus::NotAFile : ReadStatus::Unreadable, {}};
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
                                const WriteStepHook& hook) {
  const std::optional<fs::path> file = FollowLinks(path);
  if (!file)
    return {WriteErrorText(
        path, std::make_error_code(std::errc::too_many_symbolic_link_levels).message())};
  bool inTheWay = false;
  const std::error_code error = ReplaceFile(path, *file, bytes, hook, inTheWay);
  if (!error) return {};
  if (inTheWay) {
    return {WriteErrorText(path, "\"" + DiskNameText(TemporaryFileOf(path)) +
                                     "\" is in the way and is not a regular file")};
  }
  return {WriteErrorText(path, error.message())};
}

WriteResult WriteMainAndBackup(const fs::path& main, const fs::path& backup, std::string_view bytes,
                               const WriteStepHook& hook) {
  WriteResult result = WriteFileAtomically(main, bytes, hook);
  const WriteResult backupResult = WriteFileAtomically(backup, bytes, hook);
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
