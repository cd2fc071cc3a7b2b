// Finding and starting the other program next to the running executable.
#include "platform/sibling.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

#include "platform/error_trap.h"
#include "platform/terminal.h"

namespace platform {

std::string ownDirectory() {
  char buf[PATH_MAX];
  // readlink adds no terminating zero, so the string is built from the count n.
  const ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  const std::string exe(buf, static_cast<std::size_t>(n));
  const auto slash = exe.rfind('/');
  if (slash == std::string::npos) return "";
  // "/teb" gives "/", "/opt/x/teb" gives "/opt/x".
  return slash == 0 ? "/" : exe.substr(0, slash);
}

std::string siblingPathIn(const std::string& dir, const std::string& name) {
  // An empty dir, ownDirectory's failure result, must stop here, or the path would become "/name"
  // in the root. A slash in name could lead out of dir.
  if (dir.empty() || name.empty() || name.find('/') != std::string::npos) return "";
  const std::string path = (dir == "/" ? "" : dir) + "/" + name;
  struct stat st {};
  // Directories can pass the X_OK test too, hence the check for a regular file first.
  if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return "";
  if (::access(path.c_str(), X_OK) != 0) return "";
  return path;
}

bool siblingExists(const std::string& name) { return !siblingPathIn(ownDirectory(), name).empty(); }

int startSibling(const std::string& name, Terminal& terminal) {
  const std::string path = siblingPathIn(ownDirectory(), name);
  if (path.empty()) return doserr::kFileNotFound;
  // A successful execv never returns, so the terminal must be given back before it.
  terminal.restore();
  std::string arg0 = path;
  char* argv[] = {arg0.data(), nullptr};
  ::execv(path.c_str(), argv);
  return dosErrorFromErrno(errno, doserr::kPathFileAccess);
}

}  // namespace platform
