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

#include "platform/host_files.h"
#include "platform/machine.h"
#include "platform/write_faults.h"

namespace platform {

namespace {

int writeAllBytes(int fd, std::string_view bytes) {
  if (const int fault = writeFault()) return fault;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return dosErrorFromErrno(errno, doserr::kDeviceIO);
    }
    if (n == 0) return doserr::kDiskFull;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

constexpr time_t kStaleSeconds = 60;

// The folder refuses new files (not writable, or the seam of the tests says so).
bool createRefused(int err) { return err == EACCES || err == EPERM || err == EROFS; }

}  // namespace

// A new, empty temporary file in dir, hidden (a dot file) so that no directory search lists it.
int createTemporary(const std::string& dir, const std::string& name, std::string& tempPath,
                    int& fd, int& sysErr) {
  const std::string prefix = (dir == "/" ? "" : dir) + "/." + name + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    sysErr = errno;
    if (sysErr != EEXIST) return dosErrorFromErrno(sysErr, doserr::kPathFileAccess);
  }
  return doserr::kTooManyFiles;
}

// The process id in a temporary file name of ours (".NAME.<pid>-<n>.tmp"), or 0.
long temporaryOwner(const std::string& entry) {
  constexpr std::string_view kTail = ".tmp";
  if (entry.size() < 8 || entry[0] != '.' || !entry.ends_with(kTail)) return 0;
  const std::string body = entry.substr(0, entry.size() - kTail.size());
  const auto dash = body.rfind('-');
  const auto dot = body.rfind('.', dash == std::string::npos ? 0 : dash);
  if (dash == std::string::npos || dot == std::string::npos || dot == 0 || dot + 1 == dash ||
      dash + 1 == body.size()) {
    return 0;
  }
  const std::string pid = body.substr(dot + 1, dash - dot - 1);
  const std::string n = body.substr(dash + 1);
  if (pid.find_first_not_of("0123456789") != std::string::npos ||
      n.find_first_not_of("0123456789") != std::string::npos || pid.size() > 9) {
    return 0;
  }
  return std::strtol(pid.c_str(), nullptr, 10);
}

// A save that was killed leaves its temporary file: the next save in the folder removes those
// whose process is gone. One written in the last minute is left alone, since a folder shared
// over the network may hold a save of another machine's program, whose process id means
// nothing here.
void removeStaleTemporaries(const std::string& dir) {
  DIR* d = ::opendir(dir.c_str());
  if (d == nullptr) return;
  const std::string prefix = dir == "/" ? "" : dir;
  const time_t now = ::time(nullptr);
  while (const dirent* e = ::readdir(d)) {
    const std::string entry = e->d_name;
    const long pid = temporaryOwner(entry);
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
    const std::string path = prefix + "/" + entry;
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    if (now - st.st_mtime < kStaleSeconds) continue;
    ::unlink(path.c_str());
  }
  ::closedir(d);
}

namespace {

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
  if (err == 0 && ::fsync(fd) != 0) err = dosErrorFromErrno(errno, doserr::kDeviceIO);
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
