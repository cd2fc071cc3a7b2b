// Many records as one change: the journal, the records in place, the index replaced beside.
#include "tav/list/records_change.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <map>

#include "platform/error_trap.h"
#include "platform/host_files.h"
#include "platform/write_faults.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"

namespace tav {

namespace {

std::vector<std::uint8_t> bytesOf(const std::string& s) { return {s.begin(), s.end()}; }

// The tests' write-fault seam (write_faults.h) asked before a write of the change: 0, or the
// error a failed write would give (a full disk as ENOSPC, any other fault as EIO).
int plantedFault() {
  const int fault = platform::writeFault();
  if (fault == 0) return 0;
  return fault == platform::doserr::kDiskFull ? ENOSPC : EIO;
}

// The records into the data file at their places, and the file forced to disk.
int writeRecordsInPlace(const std::string& path, const std::vector<RecordWrite>& records) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return errno;
  int err = 0;
  for (const RecordWrite& w : records) {
    if (::lseek(fd, static_cast<off_t>(w.record - 1) * kDataRecordSize, SEEK_SET) < 0) {
      err = errno;
      break;
    }
    if ((err = plantedFault()) != 0) break;
    if ((err = platform::writeAll(fd, w.bytes.data(), w.bytes.size())) != 0) break;
  }
  if (err == 0) err = platform::syncHostFd(fd);
  if (::close(fd) != 0 && err == 0) err = errno;
  return err;
}

}  // namespace

int writeRecordsAsOneChange(const std::string& listName, const NameRecord& header,
                            std::span<const RecordWrite> records, std::string& why) {
  ListPaths paths;
  if (!listPaths(listName, paths, why)) return 2;
  std::string data, index, reason;
  if (!readHostFile(paths.data, data, reason, kLongestListFile)) {
    why = paths.data + ": cannot be read (" + reason + ")";
    return 2;
  }
  if (!readHostFile(paths.index, index, reason, kLongestListFile) && reason != std::strerror(ENOENT)) {
    why = paths.index + ": cannot be read (" + reason + ")";
    return 2;
  }
  ListImage image;
  if (!image.load(listName, bytesOf(data), bytesOf(index), reason)) {
    why = paths.data + ": " + reason;
    return 1;
  }
  // In record order, each number once (the later bytes of one given twice).
  std::map<int, NameRecord> wanted;
  for (const RecordWrite& w : records) wanted[w.record] = w.bytes;
  wanted[1] = header;
  Journal journal;
  journal.kind = Journal::Kind::ManyRecords;
  for (const auto& [number, bytes] : wanted) {
    if (!image.put(number, bytes)) {
      why = paths.data + ": record " + std::to_string(number) +
            (image.indexStatus() != 0 ? ": the index has no room or is damaged"
                                      : ": not a record of the list");
      return 1;
    }
    journal.records.push_back(RecordWrite{number, bytes});
  }
  // The header as the list's files keep it (the count brought up to date).
  const std::string newData = image.dataBytes();
  std::copy_n(newData.begin(), kDataRecordSize, journal.records.front().bytes.begin());

  if (const int err = writeJournalFile(paths.journal, journal)) {
    why = paths.journal + ": cannot be written (DOS error " + std::to_string(err) + ")";
    return 2;
  }
  // From here the change counts: a failure leaves the journal for the next start.
  int err = writeRecordsInPlace(paths.data, journal.records);
  if (err == 0) err = plantedFault();
  if (err == 0) err = platform::replaceBeside(paths.index, paths.newIndex, image.indexBytes());
  if (err != 0) {
    why = paths.data + ": " + std::strerror(err) + " (finished when the list program next starts)";
    return 2;
  }
  if (const int e = dropJournalFile(paths.journal)) {
    why = paths.journal + ": cannot be removed (DOS error " + std::to_string(e) + ")";
    return 2;
  }
  return 0;
}

}  // namespace tav
