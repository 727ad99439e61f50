#pragma once
// Reading a file whole, and replacing a file whole so that no crash can leave it
// half-written.
//
// WriteFileAtomically writes the new content into a temporary file beside the target
// (same directory, the target's name followed by ".tmp"), flushes it to the disk and
// then renames it over the target. At every instant the target is either its old
// content or its new content, never a mixture and never missing (if it existed). When
// any step fails the temporary file is removed and the target is left as it was.
//
// Symbolic links: when the path names a link, the target is the file the link leads to
// (through every link on the way), and the temporary file is made beside that file, so
// that the link stays a link and the file it leads to gets the new content.
//
// Permissions: a file the write creates is its owner's alone (0600 on POSIX systems),
// like every file the program creates; a file it replaces keeps the permissions it had.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kb::store {

// The limit of ReadWholeFile when none is given: far above any file of ours.
inline constexpr std::size_t kDefaultReadLimit = 1 << 20;

// The outcome of writing a file: success, or a text for the message panel that names
// the file and the reason, e.g. `Cannot write "Newfile.kbw": No space left on device`.
struct WriteResult {
  std::string error;  // empty on success

  [[nodiscard]] bool Ok() const { return error.empty(); }
};

// The steps of one atomic replacement, in the order they run.
enum class WriteStep {
  CreateTemporary,  // create the temporary file beside the target
  WriteBytes,       // write the whole content into it
  Flush,            // flush it to the disk and close it
  Rename,           // rename it over the target
};

// Called before each step with the step and the target's path. Returning 0 lets the
// step run; any other value makes the step fail as if the system had reported that
// error number (ENOSPC for a full disk, say), with the same clean-up as a real
// failure. Tests use it to simulate failures and to stop a process between steps.
using WriteStepHook = std::function<int(WriteStep step, const std::filesystem::path& target)>;

// The whole content of a file, byte for byte; nullopt when it cannot be opened or read
// (missing, not a regular file, no permission, a read error, or more than `maxBytes`).
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path,
                                                       std::size_t maxBytes = kDefaultReadLimit);

enum class ReadStatus {
  Read,        // `bytes` holds the whole file
  Missing,     // there is no such file
  Unreadable,  // it exists but cannot be opened or read (permissions, I/O)
  TooLarge,    // it holds more than the limit: it is not read into memory at all
  NotAFile,    // it is no regular file (a folder, a FIFO, a device): it is not read, and
               // never waited on
};

struct ReadResult {
  ReadStatus status = ReadStatus::Missing;
  std::string bytes;  // the content when status is Read, else empty
};

// Reads a file whole when it holds at most `maxBytes`. Every file the program reads
// has a format with a known largest size, so a larger file is damaged and is never
// read whole into memory.
[[nodiscard]] ReadResult ReadFileUpTo(const std::filesystem::path& path, std::size_t maxBytes);

// The file that a write of `path` replaces: `path`, or the file its links lead to.
[[nodiscard]] std::filesystem::path ReplacedFile(const std::filesystem::path& path);

// Where a write of `path` makes its temporary file: beside ReplacedFile(path), its name
// followed by ".tmp". A write that was cut short leaves it there.
[[nodiscard]] std::filesystem::path TemporaryFileOf(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` as described above. The hook and the error
// text name `path`, as the caller gave it.
[[nodiscard]] WriteResult WriteFileAtomically(const std::filesystem::path& path,
                                              std::string_view bytes,
                                              const WriteStepHook& hook = {});

// Writes the same bytes to a main file and then to its backup, each atomically. Both
// are attempted even when the main file fails: the backup cannot be damaged by the
// attempt, and when it succeeds it holds the latest content. The error text names
// every file that failed, joined by "; ".
[[nodiscard]] WriteResult WriteMainAndBackup(const std::filesystem::path& main,
                                             const std::filesystem::path& backup,
                                             std::string_view bytes,
                                             const WriteStepHook& hook = {});

// The error text for a file that could not be written, in the form shown above; the
// file name is shown in UTF-8 (see DiskName.h).
[[nodiscard]] std::string WriteErrorText(const std::filesystem::path& path,
                                         const std::string& reason);

}  // namespace kb::store
