// The intent file: its bytes, and writing, reading and removing it on the host.
#include "tav/list/list_intent.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/error_trap.h"
#include "platform/host_files.h"
#include "platform/le_bytes.h"
#include "platform/write_faults.h"
#include "tav/list/list_file.h"
#include "tav/list/list_host.h"

namespace tav {

namespace {

// Turns a ListIntent into a fixed 416-byte image and back, and keeps that image on the host disk
// beside the list. markListChanging and markListSteady bracket a replacement of the list's files:
// they resolve the list name to a host path and hand it to writeIntentFile and removeIntentFile.
// Encoding and decoding share the offsets below and the checksum, so a change to one side must be
// made to the other. Nothing is kept in memory between calls; the file itself is the state.
constexpr std::string_view kMagic = "ZORJNL1\x1a";
constexpr std::size_t kKindAt = 8, kRecordAt = 10, kBytesAt = 12, kSumAt = 412;

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (const std::uint8_t b : bytes) {
    // The xor comes before the multiply, as FNV-1a defines it; swapped, the sums of files already
    // on disk would no longer match. The product wraps at 32 bits, which the hash relies on.
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

}  // namespace

std::string intentFileName(const std::string& listName) { return listName + ".Jnl"; }

std::vector<std::uint8_t> encodeIntent(const ListIntent& intent) {
  std::vector<std::uint8_t> b(kIntentFileSize, 0);
  std::copy(kMagic.begin(), kMagic.end(), b.begin());
  platform::putInt16(b, kKindAt, static_cast<int>(intent.kind));
  // For ReplaceFiles the caller's record number and bytes are ignored: 0 and blanks are stored
  // instead.
  const bool save = intent.kind == ListIntent::Kind::SaveRecord;
  platform::putInt16(b, kRecordAt, save ? intent.record : 0);
  for (std::size_t i = 0; i < intent.bytes.size(); ++i) {
    b[kBytesAt + i] = save ? intent.bytes[i] : std::uint8_t{' '};
  }
  // Taken last, since it covers the 412 bytes before it. It is stored low byte first: 0x11223344
  // becomes 44 33 22 11 at offsets 412 to 415.
  const std::uint32_t sum = fnv1a(std::span(b).first(kSumAt));
  for (std::size_t i = 0; i < 4; ++i) b[kSumAt + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  return b;
}

std::optional<ListIntent> decodeIntent(std::span<const std::uint8_t> b) {
  // The exact size is checked first because the reads below use fixed offsets up to byte 415.
  if (b.size() != kIntentFileSize) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), b.begin())) return std::nullopt;
  const auto sum = static_cast<std::uint32_t>(platform::getInt32(b, kSumAt));
  if (sum != fnv1a(b.first(kSumAt))) return std::nullopt;
  ListIntent intent;
  const int kind = platform::getInt16(b, kKindAt);
  if (kind == static_cast<int>(ListIntent::Kind::SaveRecord)) {
    intent.kind = ListIntent::Kind::SaveRecord;
    intent.record = platform::getInt16(b, kRecordAt);
    if (intent.record < kFirstNameRecord || intent.record > 0x7FFF) return std::nullopt;
    std::copy_n(b.begin() + kBytesAt, intent.bytes.size(), intent.bytes.begin());
  } else if (kind == static_cast<int>(ListIntent::Kind::ReplaceFiles)) {
    intent.kind = ListIntent::Kind::ReplaceFiles;
  } else {
    return std::nullopt;
  }
  return intent;
}

int writeIntentFile(const std::string& hostPath, const ListIntent& intent) {
  // Written in place: one cut short is no intent file by its checksum, which the start-up
  // takes as "the files may be out of step" (no change had begun before it was whole), and
  // a stop leaves no temporary file beside it.
  const std::vector<std::uint8_t> b = encodeIntent(intent);
  // Asked before the open, because O_TRUNC would already have emptied an earlier intent file.
  if (const int fault = platform::writeFault()) return fault;
  const int fd = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return platform::dosErrorFromErrno(errno, platform::doserr::kPathFileAccess);
  int err = 0;
  std::size_t done = 0;
  while (err == 0 && done < b.size()) {
    const ssize_t n = ::write(fd, b.data() + done, b.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = platform::dosErrorFromErrno(errno, platform::doserr::kDeviceIO);
    // A write that takes no bytes counts as a full disk; without an error here the loop would not
    // end.
    if (n == 0) err = platform::doserr::kDiskFull;
    if (n > 0) done += static_cast<std::size_t>(n);
  }
  if (err == 0 && ::fsync(fd) != 0) err = platform::dosErrorFromErrno(errno, platform::doserr::kDeviceIO);
  ::close(fd);
  if (err != 0) {
    ::unlink(hostPath.c_str());  // nothing was changed yet: no intent is the truth
    return err;
  }
  platform::syncHostDirectory(platform::hostDirectoryOf(hostPath));
  return 0;
}

int readIntentFile(const std::string& hostPath, bool& present, std::optional<ListIntent>& intent) {
  present = false;
  intent.reset();
  const int fd = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // A missing file is the normal steady state, so it returns 0 with present still false.
    return errno == ENOENT ? 0 : platform::dosErrorFromErrno(errno, platform::doserr::kDeviceIO);
  }
  present = true;
  // One byte more than a whole file, so that a longer one is seen as no intent file.
  std::vector<std::uint8_t> b(kIntentFileSize + 1);
  std::size_t got = 0;
  while (got < b.size()) {
    const ssize_t n = ::read(fd, b.data() + got, b.size() - got);
    if (n < 0 && errno == EINTR) continue;
    // A read error ends the loop like end of file; fewer than 416 bytes then decode to nullopt, so
    // the caller sees a file that is present but holds no intent.
    if (n <= 0) break;
    got += static_cast<std::size_t>(n);
  }
  ::close(fd);
  b.resize(got);
  intent = decodeIntent(b);
  return 0;
}

int removeIntentFile(const std::string& hostPath) { return platform::removeHostFile(hostPath); }

int markListChanging(const std::string& listName) {
  std::string host;
  if (const int err = hostPathOf(intentFileName(listName), host)) return err;
  // A default ListIntent has the kind ReplaceFiles, which is what this mark needs.
  return writeIntentFile(host, ListIntent{});
}

int markListSteady(const std::string& listName) {
  std::string host;
  if (const int err = hostPathOf(intentFileName(listName), host)) return err;
  return removeIntentFile(host);
}

}  // namespace tav
