// The hidden temporary files written beside a file: named for their process, and the
// left-overs of killed ones removed.
#include "platform/beside_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/error_trap.h"

namespace platform {

namespace {

constexpr time_t kStaleSeconds = 60;

}  // namespace

// A new, empty temporary file in dir, hidden (a dot file) so that no directory search lists it.
int createTemporary(const std::string& dir, const std::string& name, std::string& tempPath,
                    int& fd, int& sysErr) {
  const std::string prefix = (dir == "/" ? "" : dir) + "/." + name + ".";
  for (int attempt = 0; attempt < 100; ++attempt) {
    tempPath = prefix + std::to_string(::getpid()) + "-" + std::to_string(attempt) + ".tmp";
    fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    sysErr = errno;
    if (sysErr != EEXIST) return dosErrorFromErrno(sysErr, doserr::kPathFileAccess);
  }
  return doserr::kTooManyFiles;
}

namespace {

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

}  // namespace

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

}  // namespace platform
