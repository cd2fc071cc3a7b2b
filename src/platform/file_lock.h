// Advisory locks on a whole file: POSIX open-file-description locks (fcntl F_OFD_SETLK), held
// by a descriptor of their own. Unlike the older per-process locks they belong to that one
// open, so closing and re-opening the same file elsewhere in the program (the list files are
// re-opened after every save) keeps the lock, and two locks taken in one process conflict as
// two programs' would. They are seen on the same machine and, through a network file system
// that carries POSIX locks (NFSv4, SMB3 with Unix extensions), on others. They are advisory:
// only programs that ask for them are held back.
//
// A lock is on a file, not on its name: a program that renames a new file over the locked
// one leaves the name to an unlocked file. So a lock, once taken, is checked against the
// name (the same device and inode); when the name has moved on, it is taken again on the
// file the name holds now. This also keeps out the earlier builds of these programs, which
// lock the same name on a shared folder.
#pragma once

#include <chrono>
#include <string>

namespace platform {

enum class LockKind { Shared, Exclusive };

enum class LockResult {
  Held,          // the lock is ours until release() or the object's end
  InUse,         // another open of the file holds a lock that conflicts
  NotSupported,  // the file system refuses locks here (read-only mount, no lock support), or
                 // the file could not be opened for one: go on without a lock
};

// How a failed open or fcntl is to be taken: InUse for EAGAIN and EACCES (what F_OFD_SETLK
// reports for a conflict), NotSupported for everything else (EROFS, ENOLCK, EOPNOTSUPP,
// EINVAL, ...).
LockResult lockResultFromErrno(int err);

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();
  FileLock(FileLock&& other) noexcept;
  FileLock& operator=(FileLock&& other) noexcept;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // One attempt on an existing host file; a lock held already is released first. Held means
  // the lock is on the file hostPath names now (taken again, a few times, when a rename
  // put another file there in the meantime).
  LockResult tryLock(const std::string& hostPath, LockKind kind);
  // One attempt at the exclusive lock of a folder (flock on the directory), for programs
  // that create a file in it that none can lock before it exists.
  LockResult tryLockFolder(const std::string& dir);
  // Attempts every poll interval until the lock is held, locks turn out unsupported, or wait
  // has passed (then InUse).
  LockResult lockWithin(const std::string& hostPath, LockKind kind, std::chrono::milliseconds wait,
                        std::chrono::milliseconds poll = std::chrono::milliseconds(50));
  LockResult lockFolderWithin(const std::string& dir, std::chrono::milliseconds wait,
                              std::chrono::milliseconds poll = std::chrono::milliseconds(50));
  void release();

  bool held() const { return fd_ >= 0; }
  // The errno behind the last NotSupported (or InUse), for the message.
  int lastError() const { return error_; }

 private:
  LockResult lockOnce(const std::string& hostPath, LockKind kind);
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
