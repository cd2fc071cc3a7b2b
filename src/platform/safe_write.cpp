// Whole-file replacement: write beside, fsync, rename over, fsync the directory.
#include "platform/safe_write.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/beside_temporaries.h"
#include "platform/host_files.h"
#include "platform/machine.h"
#include "platform/write_faults.h"

namespace platform {

namespace {

int writeAllBytes(int fd, std::string_view bytes) {
  if (const int fault = writeFault()) return fault;
  const int err = writeAll(fd, bytes);
  if (err == ENOSPC) return doserr::kDiskFull;
  return err == 0 ? 0 : dosErrorFromErrno(err, doserr::kDeviceIO);
}

// The folder refuses new files (not writable, or the seam of the tests says so).
bool createRefused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

// The folder takes no new file but the file itself may be written: write it in place, as
// saves always did, once the disk is known to have room for what it grows by (a full disk
// halfway would leave neither the old file nor the new one).
int writeInPlace(const std::string& hostPath, const struct stat& old, std::string_view bytes) {
  struct statvfs vfs {};
  if (::statvfs(hostPath.c_str(), &vfs) == 0 && bytes.size() > static_cast<std::uint64_t>(old.st_size)) {
    const std::uint64_t room = static_cast<std::uint64_t>(vfs.f_bavail) * vfs.f_frsize;
    if (room < bytes.size() - static_cast<std::uint64_t>(old.st_size)) return doserr::kDiskFull;
  }
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return dosErrorFromErrno(errno, doserr::kPermissionDenied);
  int err = writeAllBytes(fd, bytes);
  if (err == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
    err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  }
  if (err == 0 && ::fsync(fd) != 0) err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  if (::close(fd) != 0 && err == 0) err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  return err;
}

}  // namespace

int replaceHostFile(const std::string& hostPath, std::string_view bytes) {
  struct stat old {};
  const bool exists = ::stat(hostPath.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return doserr::kPathFileAccess;

  const std::string dir = hostDirectoryOf(hostPath);
  const std::string name = hostNameOf(hostPath);
  removeStaleTemporaries(dir);
  std::string tempPath;
  int fd = -1;
  int sysErr = 0;
  if (const int err = createTemporary(dir, name, tempPath, fd, sysErr)) {
    if (exists && createRefused(sysErr) && ::access(hostPath.c_str(), W_OK) == 0) {
      return writeInPlace(hostPath, old, bytes);
    }
    return err;
  }

  int err = 0;
  if (exists && ::fchmod(fd, old.st_mode & 07777) != 0) {
    err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  }
  if (err == 0) err = writeAllBytes(fd, bytes);
  if (err == 0 && syncHostFd(fd) != 0) err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  if (::close(fd) != 0 && err == 0) err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  if (err == 0) err = writeFault();
  if (err == 0 && ::rename(tempPath.c_str(), hostPath.c_str()) != 0) {
    err = errno == EISDIR ? doserr::kPathFileAccess : dosErrorFromErrno(errno, doserr::kRename);
  }
  if (err != 0) {
    ::unlink(tempPath.c_str());
    return err;
  }
  // The rename itself is on disk only once the directory is.
  syncHostDirectory(dir);
  return 0;
}

void replaceFile(const std::string& dosName, std::string_view bytes) {
  machine().traps().retry([&] {
    std::string host;
    if (const int err = machine().files().resolve(dosName, host)) return err;
    return replaceHostFile(host, bytes);
  });
}

}  // namespace platform

namespace platform {

std::optional<FileStamp> fileStamp(const std::string& dosName) {
  std::string host;
  if (machine().files().resolve(dosName, host) != 0) return std::nullopt;
  struct stat st {};
  if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileStamp{host, static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size),
                   static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

}  // namespace platform
