#pragma once
// One workfile, one station: the advisory lock a Keyburn holds on the workfile it has
// open, so that two programs (two programmers on one PC, or two PCs on a shared folder)
// never both record into it and overwrite each other's cards.
//
// The lock is taken on a lock file beside the workfile (name + ".lck", created empty
// when missing and left in place: removing it could let two programs hold two
// different files). The workfile itself cannot carry the lock, since every save
// replaces it with a new file. The system releases the lock when the holder closes it,
// ends or dies, so a crashed station never leaves its workfile held.
//  - POSIX: an open-file-description lock (fcntl F_OFD_SETLK, where the system has it,
//    else F_SETLK) over the whole file; it is owned by this object's open file, not the
//    process, so two windows in one process also exclude each other. On NFS and SMB
//    mounts the lock is passed to the server.
//  - Windows: the lock file opened without sharing; the file server enforces it for
//    every client.

#include <filesystem>

namespace kb::store {

enum class LockResult {
  Held,           // this object now holds the lock
  HeldElsewhere,  // another program (or window) holds it
  Failed,         // the lock file could not be made or locked (read-only folder, say)
};

class WorkfileLock {
 public:
  WorkfileLock() = default;
  ~WorkfileLock() { Release(); }
  WorkfileLock(const WorkfileLock&) = delete;
  WorkfileLock& operator=(const WorkfileLock&) = delete;

  // Releases any lock held, then tries to lock `lockFile` without waiting.
  LockResult Take(const std::filesystem::path& lockFile);
  // Lets go of the lock; nothing when none is held.
  void Release();

 private:
#if defined(_WIN32)
  void* handle_ = nullptr;  // the open lock file's HANDLE (a HANDLE is a void*)
#else
  static constexpr int kNone = -1;
  int handle_ = kNone;  // the open lock file's descriptor
#endif
};

}  // namespace kb::store
