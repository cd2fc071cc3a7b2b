// Durable renames, truncation and removal of host files.
#include "platform/host_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/error_trap.h"
#include "platform/write_faults.h"

namespace platform {

// Changes host files through system calls, syncs the file or its parent directory, and turns a
// failing errno into a DOS error number. The rename, truncate and remove functions ask writeFault
// before they change anything and return its value if it is not zero.
std::string hostDirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  // For "/a" the slash is at 0 and the substring would be empty, so the root is named outright.
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string hostNameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncHostDirectory(const std::string& dir) {
  const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

int renameHostFile(const std::string& from, const std::string& to) {
  if (const int fault = writeFault()) return fault;
  if (::rename(from.c_str(), to.c_str()) != 0) {
    return dosErrorFromErrno(errno, doserr::kRename);
  }
  syncHostDirectory(hostDirectoryOf(to));
  return 0;
}

int truncateHostFile(const std::string& path, std::uint64_t length) {
  if (const int fault = writeFault()) return fault;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return dosErrorFromErrno(errno, doserr::kPathFileAccess);
  int err = 0;
  if (::ftruncate(fd, static_cast<off_t>(length)) != 0 || ::fsync(fd) != 0) {
    // errno is read before close, which may change it.
    err = dosErrorFromErrno(errno, doserr::kDeviceIO);
  }
  ::close(fd);
  return err;
}

int removeHostFile(const std::string& path) {
  struct stat st {};
  // lstat does not follow links, so a dangling link still counts as present and is removed.
  if (::lstat(path.c_str(), &st) != 0 && errno == ENOENT) return 0;
  if (const int fault = writeFault()) return fault;
  // ENOENT here means the file went away after the check, which counts as removed.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
    return dosErrorFromErrno(errno, doserr::kPathFileAccess);
  }
  syncHostDirectory(hostDirectoryOf(path));
  return 0;
}

}  // namespace platform
