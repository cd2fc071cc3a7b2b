// DOS names of list files to host paths, with or without a machine.
#include "tav/list/list_host.h"

#include <cerrno>

#include "platform/dos_file.h"
#include "platform/dos_files.h"
#include "platform/host_files.h"
#include "platform/machine.h"
#include "platform/write_faults.h"

namespace tav {

// Finds the host file behind a DOS list name and does whole-file work on it. Renaming, cutting,
// writing fresh and removing each run as a step under the machine's error trap, so they need a
// machine; the step resolves the name again on every run and returns 0 or an error number.
// readHostFile stays outside the trap and reports through its result and a text, while
// readListFile reads through a DosFile.
int hostPathOf(const std::string& dosName, std::string& host) {
  if (platform::hasMachine()) return platform::machine().files().resolve(dosName, host);
  return platform::DosFileSystem().resolve(dosName, host);
}

// why is set only on failure; after a success it still holds whatever the caller had in it.
bool readHostFile(const std::string& path, std::string& bytes, std::string& why,
                  std::size_t limit) {
  const int err = platform::readWholeHostFile(path, limit, bytes);
  if (err != 0) why = platform::readFailureText(err, limit);
  return err == 0;
}

}  // namespace tav

namespace tav {

void renameListFile(const std::string& fromDosName, const std::string& toDosName) {
  platform::machine().traps().retry([&] {
    std::string from, to;
    if (const int err = hostPathOf(fromDosName, from)) return err;
    if (const int err = hostPathOf(toDosName, to)) return err;
    return platform::renameHostFile(from, to);
  });
}

void truncateListFile(const std::string& dosName, std::uint64_t length) {
  platform::machine().traps().retry([&] {
    std::string host;
    if (const int err = hostPathOf(dosName, host)) return err;
    return platform::truncateHostFile(host, length);
  });
}

void writeFreshListFile(const std::string& dosName, const std::string& bytes) {
  platform::machine().traps().retry([&] {
    std::string host;
    if (const int err = hostPathOf(dosName, host)) return err;
    // Asked before the host file is touched, so a fault returned here leaves the old file at that
    // name as it was.
    if (const int fault = platform::writeFault()) return fault;
    const int err = platform::writeFreshHostFile(host, bytes);
    // A full disk is picked out before the general conversion, so the trap receives the disk-full
    // number for it.
    if (err == ENOSPC) return platform::doserr::kDiskFull;
    return err == 0 ? 0 : platform::dosErrorFromErrno(err, platform::doserr::kPathFileAccess);
  });
}

std::vector<std::uint8_t> readListFile(const std::string& dosName) {
  const std::unique_ptr<platform::DosFile> file =
      platform::DosFile::open(dosName, platform::DosFile::Mode::Input);
  // The buffer takes the file's length first, because readAt fills just the room it is given.
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(file->length()));
  file->readAt(0, bytes);
  return bytes;
}

void removeListFile(const std::string& dosName) {
  platform::machine().traps().retry([&] {
    std::string host;
    if (const int err = hostPathOf(dosName, host)) return err;
    return platform::removeHostFile(host);
  });
}

}  // namespace tav
