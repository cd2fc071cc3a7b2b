// DOS names of list files to host paths, with or without a machine.
#include "tav/list_host.h"

#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/machine.h"

namespace tav {

// With a machine running, its own file system resolves the name; without one, a DosFileSystem made
// for this single call does. The result is 0 with host filled in, or an error number.
int hostPathOf(const std::string& dosName, std::string& host) {
  if (platform::hasMachine()) return platform::machine().files().resolve(dosName, host);
  return platform::DosFileSystem().resolve(dosName, host);
}

}  // namespace tav

namespace tav {

// Both names are resolved inside the retried step, and the first error ends the attempt, so
// nothing is renamed unless both resolve.
void renameListFile(const std::string& fromDosName, const std::string& toDosName) {
  platform::machine().traps().retry([&] {
    std::string from, to;
    if (const int err = hostPathOf(fromDosName, from)) return err;
    if (const int err = hostPathOf(toDosName, to)) return err;
    return platform::renameHostFile(from, to);
  });
}

void removeListFile(const std::string& dosName) {
  platform::machine().traps().retry([&] {
    std::string host;
    if (const int err = hostPathOf(dosName, host)) return err;
    return platform::removeHostFile(host);
  });
}

}  // namespace tav
