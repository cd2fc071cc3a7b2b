// Whole-file OFD locks on a descriptor of their own.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>

namespace platform {

LockResult lockResultFromErrno(int err) {
  return err == EAGAIN || err == EACCES ? LockResult::InUse : LockResult::NotSupported;
}

FileLock::~FileLock() { release(); }

FileLock::FileLock(FileLock&& other) noexcept : fd_(other.fd_), error_(other.error_) {
  other.fd_ = -1;
}

FileLock& FileLock::operator=(FileLock&& other) noexcept {
  if (this != &other) {
    release();
    fd_ = other.fd_;
    error_ = other.error_;
    other.fd_ = -1;
  }
  return *this;
}

void FileLock::release() {
  if (fd_ >= 0) ::close(fd_);  // the lock ends with the last descriptor of its open
  fd_ = -1;
}

namespace {

// How often a lock is taken again when the name keeps moving on to another file.
constexpr int kRenameRetries = 8;

bool sameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

}  // namespace

LockResult FileLock::tryLock(const std::string& hostPath, LockKind kind) {
  for (int attempt = 0; attempt < kRenameRetries; ++attempt) {
    const LockResult r = lockOnce(hostPath, kind);
    if (r != LockResult::Held || sameFile(fd_, hostPath)) return r;
    release();  // renamed over while we locked: the name holds another file now
  }
  error_ = EAGAIN;
  return LockResult::InUse;
}

LockResult FileLock::tryLockFolder(const std::string& dir) {
  release();
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return LockResult::NotSupported;
  }
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    error_ = errno == EWOULDBLOCK ? EAGAIN : errno;
    ::close(fd);
    return lockResultFromErrno(error_);
  }
  error_ = 0;
  fd_ = fd;
  return LockResult::Held;
}

LockResult FileLock::lockFolderWithin(const std::string& dir, std::chrono::milliseconds wait,
                                      std::chrono::milliseconds poll) {
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const LockResult r = tryLockFolder(dir);
    if (r != LockResult::InUse || std::chrono::steady_clock::now() >= until) return r;
    std::this_thread::sleep_for(poll);
  }
}

LockResult FileLock::lockOnce(const std::string& hostPath, LockKind kind) {
  release();
  // A write lock needs a descriptor open for writing; a read lock does with reading.
  // Opened without waiting: a FIFO or a device put where a list's file belongs would
  // otherwise hold the open until something writes to it. Only a file takes the lock.
  const int fd = ::open(hostPath.c_str(), (kind == LockKind::Exclusive ? O_RDWR : O_RDONLY) |
                                              O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (fd < 0) {
    error_ = errno;
    return LockResult::NotSupported;
  }
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    error_ = EINVAL;
    ::close(fd);
    return LockResult::NotSupported;
  }
  struct flock fl {};
  fl.l_type = kind == LockKind::Exclusive ? F_WRLCK : F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = 0;
  fl.l_len = 0;  // the whole file, however long it grows
  fl.l_pid = 0;  // required for OFD locks
  if (::fcntl(fd, F_OFD_SETLK, &fl) != 0) {
    error_ = errno;
    ::close(fd);
    return lockResultFromErrno(error_);
  }
  error_ = 0;
  fd_ = fd;
  return LockResult::Held;
}

LockResult FileLock::lockWithin(const std::string& hostPath, LockKind kind,
                                std::chrono::milliseconds wait, std::chrono::milliseconds poll) {
  // Polling rather than F_OFD_SETLKW: a blocking wait has no time limit of its own.
  const auto until = std::chrono::steady_clock::now() + wait;
  for (;;) {
    const LockResult r = tryLock(hostPath, kind);
    if (r != LockResult::InUse || std::chrono::steady_clock::now() >= until) return r;
    std::this_thread::sleep_for(poll);
  }
}

}  // namespace platform
