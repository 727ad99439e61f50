#pragma once
// Reading a file whole, and replacing a file whole so that no crash can leave it
// half-written.
//
// WriteFileAtomically writes the new content into a temporary file beside the target
// (same directory, the target's name followed by ".tmp"), flushes it to the disk and
// then renames it over the target. At every instant the target is either its old
// content or its new content, never a mixture and never missing (if it existed). When
// any step fails the temporary file is removed and the target is left as it was.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kb::store {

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
// (missing, a directory, no permission, a read error).
[[nodiscard]] std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

// Replaces the file at `path` with `bytes` as described above.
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
