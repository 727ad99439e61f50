#pragma once
// The system calls behind every file the program reads, replaces or appends to, one
// set per platform (store/posix, store/win32), so that the writers above them hold no
// platform code of their own.
//
// They follow the C library's convention: a descriptor, a count or 0 on success, -1 with
// errno set on failure. The helpers at the end turn that into std::error_code.
//
// One rule for what they create: a file is its owner's alone (0600 on POSIX systems),
// a folder too (0700); workfiles and the journal hold keys and production records.
// Windows files carry no such bits: the folder's access rules apply there.

#include <filesystem>
#include <string_view>
#include <system_error>

#include "store/AtomicFile.h"

namespace kb::store::file_calls {

// Opens an existing file for reading. Only a regular file is opened: anything else (a
// folder, a FIFO, a device, a socket) is refused with NotRegularFile() and never waited
// on, as the open of a FIFO that no program writes would be, forever. The type is taken
// from the file once it is open, so nothing can take its place between a check and the
// open. Unlike the other calls, these two give their failure in `error`: a refusal is the
// program's own, which errno cannot carry.
[[nodiscard]] int OpenForReading(const std::filesystem::path& path, std::error_code& error);

// Creates `path`, which must not exist yet, for writing, its owner's alone. When
// `target` exists the new file takes its permission bits instead, so that replacing a
// file never opens it to more (or fewer) people.
[[nodiscard]] int CreateNew(const std::filesystem::path& path, const std::filesystem::path& target);

// Makes the folder `path`, its owner's alone; its parent must exist.
[[nodiscard]] int MakeFolder(const std::filesystem::path& path);

// Opens for appending, creating the file (its owner's alone) when it is missing: reads
// are allowed, and every write goes to the end. Anything but a regular file is refused
// as by OpenForReading.
[[nodiscard]] int OpenForAppending(const std::filesystem::path& path, std::error_code& error);

[[nodiscard]] long long SeekTo(int fd, long long offset, int whence);
[[nodiscard]] long ReadSome(int fd, char* buffer, std::size_t size);
[[nodiscard]] long WriteSome(int fd, const char* data, std::size_t size);

// Flushes the file's bytes to the disk.
[[nodiscard]] int SyncFile(int fd);
int CloseFile(int fd);

// Makes a new or renamed entry in `dir` survive a power loss, not only the file's
// bytes. Best effort: some file systems do not sync directories, and Windows offers no
// way to, so nothing is reported.
void SyncDirectory(const std::filesystem::path& dir);

// errno as an error_code.
[[nodiscard]] std::error_code LastError();

// The refusal of a file that is not a regular file: "not a regular file".
[[nodiscard]] std::error_code NotRegularFile();

// Why an open of `path` failed, just after it did: errno, or NotRegularFile() when the
// system refused something that is no regular file (a folder opened for writing, a
// socket, a folder on Windows).
[[nodiscard]] std::error_code OpenFailure(const std::filesystem::path& path);

// Writes all of `bytes`, going on after a short write or an interrupted call.
[[nodiscard]] std::error_code WriteAll(int fd, std::string_view bytes);

// The failure a test's hook asks for before `step`, or none.
[[nodiscard]] std::error_code InjectedFailure(const WriteStepHook& hook, WriteStep step,
                                              const std::filesystem::path& target);

}  // namespace kb::store::file_calls
