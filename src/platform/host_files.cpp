// Whole host files: write-all, read-whole, syncs, fresh creation, replacement beside, and the
// durable renames, cuts and removals of list files.
#include "platform/host_files.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/error_trap.h"
#include "platform/write_faults.h"

namespace platform {

// Returns 0 or an errno. A short write goes on from where it stopped; size 0 succeeds without a
// write or a noted step.
int writeAll(int fd, const void* data, std::size_t size) {
  if (size > 0) noteDiskStep(DiskStep::Write, fd);
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    // Without this, a write that takes nothing would loop forever.
    if (n == 0) return ENOSPC;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return 0;
}

// On success the caller owns fd; on failure fd is -1 and length is untouched.
int openHostFileToRead(const std::string& path, std::uint64_t limit, int& fd,
                       std::uint64_t& length) {
  // O_NONBLOCK keeps a FIFO without a writer from holding the open. The type is then checked on
  // the descriptor, so a name that changes meanwhile cannot mislead it.
  fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  struct stat st {};
  int err = ::fstat(fd, &st) != 0 ? errno : 0;
  if (err == 0 && S_ISDIR(st.st_mode)) err = EISDIR;
  if (err == 0 && !S_ISREG(st.st_mode)) err = EINVAL;
  // A file of exactly limit bytes passes.
  if (err == 0 && static_cast<std::uint64_t>(st.st_size) > limit) err = EFBIG;
  if (err != 0) {
    ::close(fd);
    fd = -1;
    return err;
  }
  length = static_cast<std::uint64_t>(st.st_size);
  return 0;
}

int readWholeHostFile(const std::string& path, std::size_t limit, std::string& bytes) {
  bytes.clear();
  int fd = -1;
  std::uint64_t length = 0;
  int err = openHostFileToRead(path, limit, fd, length);
  if (err != 0) return err;
  {
    // The size is a guide, not a bound: a file that grows while it is read stops at limit.
    bytes.reserve(static_cast<std::size_t>(length));
    char buffer[1 << 16];
    for (;;) {
      const ssize_t n = ::read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        err = errno;
        break;
      }
      if (n == 0) break;
      // Tested before appending, so bytes never passes limit. With a limit of 100000, a first read
      // of 65536 fits; a second as large would make 131072 and gives EFBIG.
      if (bytes.size() + static_cast<std::size_t>(n) > limit) {
        err = EFBIG;
        break;
      }
      bytes.append(buffer, static_cast<std::size_t>(n));
    }
  }
  ::close(fd);
  // The caller gets the whole file or an empty string, never a part.
  if (err != 0) bytes.clear();
  return err;
}

std::string readFailureText(int err, std::size_t limit) {
  if (err == EISDIR) return "is a directory";
  // EINVAL is what openHostFileToRead() gives for anything neither a file nor a directory.
  if (err == EINVAL) return "not a regular file";
  if (err == EFBIG) return "longer than " + std::to_string(limit) + " bytes";
  return std::strerror(err);
}

namespace {

int fsyncFd(int fd) {
  // EINVAL and EROFS mean the descriptor cannot be synced, which counts as done.
  if (::fsync(fd) == 0 || errno == EINVAL || errno == EROFS) return 0;
  return errno;
}

}  // namespace

int syncHostFd(int fd) {
  const int err = fsyncFd(fd);
  // Noted after the sync succeeds, whereas writes and renames are noted before they are tried.
  if (err == 0) noteDiskStep(DiskStep::SyncFile, fd);
  return err;
}

int syncHostDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A folder may allow new names yet refuse reading; it cannot be opened for a sync, and that is
  // no failure.
  if (fd < 0) return errno == EACCES ? 0 : errno;
  const int err = fsyncFd(fd);
  ::close(fd);
  if (err == 0) noteDiskStep(DiskStep::SyncDirectory, -1, dir.c_str());
  return err;
}

int syncDirectoryOf(const std::string& path) { return syncHostDirectory(hostDirectoryOf(path)); }

int createFreshHostFile(const char* path, int& fd, mode_t mode) {
  fd = -1;
  noteDiskStep(DiskStep::Remove, -1, path);
  if (::unlink(path) != 0 && errno != ENOENT) return errno;
  // O_EXCL makes the open fail with EEXIST if the name is taken again after the unlink.
  fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, mode);
  if (fd < 0) return errno;
  noteDiskStep(DiskStep::Create, fd, path);
  return 0;
}

int writeFreshHostFile(const std::string& path, std::string_view bytes) {
  int fd = -1;
  if (const int err = createFreshHostFile(path, fd)) return err;
  int err = writeAll(fd, bytes);
  if (err == 0) err = syncHostFd(fd);
  // A failed close counts only when nothing failed earlier. The file stays in place on failure,
  // for the caller to remove.
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

// The temporary is written and synced before the rename, so path names either the old bytes or the
// new ones whole. Both names must be on one file system. An error from the last directory sync
// comes back with path already replaced.
int replaceBeside(const std::string& path, const std::string& temporary, std::string_view bytes) {
  int err = writeFreshHostFile(temporary, bytes);
  if (err == 0) err = moveHostFile(temporary, path);
  if (err != 0) {
    ::unlink(temporary.c_str());
    return err;
  }
  return syncDirectoryOf(path);
}

// "a/b" gives "a", "/b" gives "/", and "b" gives ".".
std::string hostDirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string hostNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Renaming onto a link would replace the link itself, so this finds the file behind it. A dangling
// link comes back unchanged.
std::string linkTargetOf(const std::string& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
  char resolved[PATH_MAX];
  if (::realpath(path.c_str(), resolved) == nullptr) return path;
  return resolved;
}

int moveHostFile(const std::string& from, const std::string& to) {
  noteDiskStep(DiskStep::Rename, -1, from.c_str());
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int unlinkHostFile(const std::string& path) {
  noteDiskStep(DiskStep::Remove, -1, path.c_str());
  return ::unlink(path.c_str()) == 0 || errno == ENOENT ? 0 : errno;
}

// From here on results are DOS error numbers, not errno values, and a fault from writeFault()
// returns before the disk is touched.
int renameHostFile(const std::string& from, const std::string& to) {
  if (const int fault = writeFault()) return fault;
  if (const int err = moveHostFile(from, to)) return dosErrorFromErrno(err, doserr::kRename);
  // The rename is made; a directory that cannot be forced leaves it to the file system.
  syncDirectoryOf(to);
  return 0;
}

int truncateHostFile(const std::string& path, std::uint64_t length) {
  if (const int fault = writeFault()) return fault;
  // Without O_CREAT, a missing file is an error and is not created.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return dosErrorFromErrno(errno, doserr::kPathFileAccess);
  noteDiskStep(DiskStep::Truncate, fd, path.c_str());
  // The sync runs only after a successful cut; the result is kept in err before close can change
  // errno.
  int err = ::ftruncate(fd, static_cast<off_t>(length)) != 0 ? errno : syncHostFd(fd);
  ::close(fd);
  return err == 0 ? 0 : dosErrorFromErrno(err, doserr::kDeviceIO);
}

int removeHostFile(const std::string& path) {
  struct stat st {};
  // A missing file succeeds before writeFault() is asked. lstat sees a dangling link as present,
  // so the link itself is removed.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return 0;
  if (const int fault = writeFault()) return fault;
  if (const int err = unlinkHostFile(path)) return dosErrorFromErrno(err, doserr::kPathFileAccess);
  syncDirectoryOf(path);
  return 0;
}

}  // namespace platform
