// Whole-file replacement: write beside, fsync, rename over, fsync the directory.
#include "platform/safe_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/machine.h"
#include "platform/write_faults.h"

namespace platform {

namespace {

// The directory part and the name part of a host path.
void splitHostPath(const std::string& path, std::string& dir, std::string& name) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) {
    dir = ".";
    name = path;
  } else {
    dir = slash == 0 ? "/" : path.substr(0, slash);
    name = path.substr(slash + 1);
  }
}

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

// A new, empty temporary file in dir, hidden (a dot file) so that no directory search lists it.
int createTemporary(const std::string& dir, const std::string& name, std::string& tempPath,
                    int& fd) {
  const std::string prefix = (dir == "/" ? "" : dir) + "/." + name + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    if (errno != EEXIST) return dosErrorFromErrno(errno, doserr::kPathFileAccess);
  }
  return doserr::kTooManyFiles;
}

}  // namespace

int replaceHostFile(const std::string& hostPath, std::string_view bytes) {
  struct stat old {};
  const bool exists = ::stat(hostPath.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return doserr::kPathFileAccess;

  std::string dir;
  std::string name;
  splitHostPath(hostPath, dir, name);
  std::string tempPath;
  int fd = -1;
  if (const int err = createTemporary(dir, name, tempPath, fd)) return err;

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
  const int dirFd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd >= 0) {
    ::fsync(dirFd);
    ::close(dirFd);
  }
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
