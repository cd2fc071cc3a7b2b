// Taking the list's lock for the command-line commands (wait, then status 3). The list
// program's own lock and its in-use question: list_in_use.cpp.
#include "tav/list/list_lock.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "platform/host_files.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"

namespace tav {

namespace {

bool fileExists(const std::string& host) { return ::access(host.c_str(), F_OK) == 0; }

// Whether what stands at host is a regular file (a link to one counts).
bool isRegularFile(const std::string& host) {
  struct stat st {};
  return ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

ListCommandLock lockListForCommand(const std::string& listName, platform::LockKind kind,
                                   std::ostream& err, std::chrono::milliseconds wait) {
  ListCommandLock out;
  const std::string dataName = ListFile::dataFileName(listName.empty() ? "Contacts" : listName);
  std::string host;
  if (hostPathOf(dataName, host) != 0) return out;  // nothing to lock
  if (!fileExists(host)) {
    if (kind != platform::LockKind::Exclusive) return out;
    // A list to be created: the folder keeps a second creator out until this one is done.
    if (out.lock.lockFolderWithin(platform::hostDirectoryOf(host), wait) ==
        platform::LockResult::InUse) {
      err << "tav: " << dataName << ": the list is being made by another program (waited "
          << std::chrono::duration_cast<std::chrono::seconds>(wait).count()
          << " s); try again when it has ended\n";
      out.status = kListInUseStatus;
      return out;
    }
    if (!fileExists(host)) return out;
    out.lock.release();  // the other program made it meanwhile: its data file is the lock
  }
  if (!isRegularFile(host)) {
    err << "tav: " << dataName << ": not a regular file (a list's files are plain files)\n";
    out.status = kListNotAFileStatus;
    return out;
  }
  platform::LockResult r = out.lock.tryLock(host, kind);
  if (r == platform::LockResult::InUse) {
    if (::isatty(STDERR_FILENO) == 1) {
      err << "tav: " << dataName << " is in use by another program; waiting up to "
          << std::chrono::duration_cast<std::chrono::seconds>(wait).count() << " s\n";
      err.flush();
    }
    r = out.lock.lockWithin(host, kind, wait);
  }
  switch (r) {
    case platform::LockResult::Held:
      break;
    case platform::LockResult::NotSupported:
      err << "tav: " << dataName << ": file locks are not supported here ("
          << std::strerror(out.lock.lastError()) << "); going on without one\n";
      break;
    case platform::LockResult::InUse:
      err << "tav: " << dataName << ": the list is in use by another program (waited "
          << std::chrono::duration_cast<std::chrono::seconds>(wait).count()
          << " s); try again when it has ended\n";
      out.status = kListInUseStatus;
      break;
  }
  return out;
}

}  // namespace tav
