// The journal: its bytes (this format and the two before it), and writing, reading and
// removing it on the host.
#include "tav/list/list_journal.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <sstream>
#include <string_view>

#include "platform/error_trap.h"
#include "platform/host_files.h"
#include "platform/le_bytes.h"
#include "platform/write_faults.h"
#include "tav/list/list_file.h"

namespace tav {

namespace {

// Converts a Journal to bytes and back and carries those bytes to and from the host disk.
// decodeJournal tells the two binary formats apart by their first eight bytes and sends the older
// one to decodeFirstFormat, while decodeReplaceIntent reads the older text form; the three yield
// the same Journal type, so recovery code need not care which program wrote the file. The decoders
// check length, checksum and contents before handing anything out, because recovery overwrites
// list records with what they return. Reading reports a missing file and a damaged one
// differently, and callers act on that difference.
constexpr std::string_view kMagic = "ZORJNL2\x1a";
// The checksum has no fixed offset, since it follows the last entry. With 402-byte entries, three
// records put it at 28 + 3 * 402 = 1234 and make the file 1238 bytes long.
constexpr std::size_t kKindAt = 8, kCountAt = 10, kDataSizeAt = 12, kIndexSizeAt = 20,
                      kRecordsAt = 28, kEntrySize = 2 + kDataRecordSize, kSumSize = 4;
// The longest journal: every record of a list once.
constexpr std::size_t kLongestJournal = kRecordsAt + kEntrySize * kLastRecord + kSumSize;

// The first format: one record, or the files replaced.
constexpr std::string_view kMagic1 = "ZORJNL1\x1a";
constexpr std::size_t kSize1 = 416, kRecord1At = 10, kBytes1At = 12, kSum1At = 412;

constexpr const char* kReplaceTitle = "zor list replace 1";

void putInt64(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v) {
  for (std::size_t i = 0; i < 8; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t getInt64(std::span<const std::uint8_t> b, std::size_t at) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
  return v;
}

// The caller must already know that b holds at least sumAt + 4 bytes.
bool sumMatches(std::span<const std::uint8_t> b, std::size_t sumAt) {
  return static_cast<std::uint32_t>(platform::getInt32(b, sumAt)) == fnv1a(b.first(sumAt));
}

bool nameRecord(int r) { return r >= kFirstNameRecord && r <= kLastRecord; }

std::optional<Journal> decodeFirstFormat(std::span<const std::uint8_t> b) {
  // The size test must stay on the left: it keeps the checksum read at offset 412 inside the
  // buffer. The magic was already matched by decodeJournal.
  if (b.size() != kSize1 || !sumMatches(b, kSum1At)) return std::nullopt;
  Journal j;
  const int kind = platform::getInt16(b, kKindAt);
  if (kind == 1) {
    j.kind = Journal::Kind::OneRecord;
    RecordWrite w;
    w.record = platform::getInt16(b, kRecord1At);
    if (!nameRecord(w.record)) return std::nullopt;
    std::copy_n(b.begin() + kBytes1At, w.bytes.size(), w.bytes.begin());
    j.records.push_back(w);
    return j;
  }
  if (kind != 2) return std::nullopt;
  j.kind = Journal::Kind::WholeList;
  // This format names no new files or sizes. The flag makes readMark treat the journal as a
  // save's, not a replacement's, and finishCutOffChange then re-creates the index without writing
  // records.
  j.indexOnly = true;
  return j;
}

}  // namespace

std::uint32_t fnv1a(std::span<const std::uint8_t> bytes) {
  std::uint32_t h = 2166136261u;
  for (const std::uint8_t b : bytes) {
    h ^= b;
    h *= 16777619u;
  }
  return h;
}

std::string journalFileName(const std::string& listName) { return listName + ".Jnl"; }

// Entries go out in the order given, without sorting or checking; the caller must supply them in
// rising order, or decodeJournal will refuse the result. A WholeList journal drops its records,
// the other kinds drop their sizes, and indexOnly is not stored at all.
std::vector<std::uint8_t> encodeJournal(const Journal& j) {
  const bool records = j.kind != Journal::Kind::WholeList;
  const std::size_t n = records ? j.records.size() : 0;
  std::vector<std::uint8_t> b(kRecordsAt + kEntrySize * n + kSumSize, 0);
  std::copy(kMagic.begin(), kMagic.end(), b.begin());
  platform::putInt16(b, kKindAt, static_cast<int>(j.kind));
  platform::putInt16(b, kCountAt, static_cast<int>(n));
  putInt64(b, kDataSizeAt, records ? 0 : j.dataSize);
  putInt64(b, kIndexSizeAt, records ? 0 : j.indexSize);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t at = kRecordsAt + kEntrySize * i;
    platform::putInt16(b, at, j.records[i].record);
    std::copy(j.records[i].bytes.begin(), j.records[i].bytes.end(), b.begin() + at + 2);
  }
  const std::size_t sumAt = b.size() - kSumSize;
  const std::uint32_t sum = fnv1a(std::span(b).first(sumAt));
  for (std::size_t i = 0; i < kSumSize; ++i) b[sumAt + i] = static_cast<std::uint8_t>(sum >> (8 * i));
  return b;
}

std::optional<Journal> decodeJournal(std::span<const std::uint8_t> b) {
  if (b.size() >= kMagic1.size() && std::equal(kMagic1.begin(), kMagic1.end(), b.begin())) {
    return decodeFirstFormat(b);
  }
  // The lower bound, 32 bytes, is a journal without entries; it makes the fixed header reads below
  // possible.
  if (b.size() < kRecordsAt + kSumSize || b.size() > kLongestJournal) return std::nullopt;
  if (!std::equal(kMagic.begin(), kMagic.end(), b.begin())) return std::nullopt;
  const int kind = platform::getInt16(b, kKindAt);
  const int n = platform::getInt16(b, kCountAt);
  // A negative count is refused before the cast, which would turn it into a huge size. The count
  // must then account for the exact length, so the entry loop cannot run past the end.
  if (n < 0 || b.size() != kRecordsAt + kEntrySize * static_cast<std::size_t>(n) + kSumSize) {
    return std::nullopt;
  }
  if (!sumMatches(b, b.size() - kSumSize)) return std::nullopt;
  Journal j;
  if (kind == static_cast<int>(Journal::Kind::WholeList)) {
    if (n != 0) return std::nullopt;
    j.kind = Journal::Kind::WholeList;
    j.dataSize = getInt64(b, kDataSizeAt);
    j.indexSize = getInt64(b, kIndexSizeAt);
    return j;
  }
  // OneRecord needs a count of exactly 1 and ManyRecords at least 1; the final true refuses an
  // unknown kind.
  if (kind == static_cast<int>(Journal::Kind::OneRecord) ? n != 1
      : kind == static_cast<int>(Journal::Kind::ManyRecords) ? n < 1
                                                              : true) {
    return std::nullopt;
  }
  if (getInt64(b, kDataSizeAt) != 0 || getInt64(b, kIndexSizeAt) != 0) return std::nullopt;
  j.kind = static_cast<Journal::Kind>(kind);
  int previous = 0;
  for (int i = 0; i < n; ++i) {
    const std::size_t at = kRecordsAt + kEntrySize * static_cast<std::size_t>(i);
    RecordWrite w;
    w.record = platform::getInt16(b, at);
    // Strictly rising numbers also rule out duplicates. Record 1, the list header, is allowed, but
    // the numbers between it and the first name record are not: 1, 7, 9 passes, while 1, 3 and 7,
    // 7 fail.
    if (w.record <= previous || (w.record != 1 && !nameRecord(w.record))) return std::nullopt;
    // A single-record journal is the save of a name, so the header may be written only as part of
    // a ManyRecords change.
    if (j.kind == Journal::Kind::OneRecord && w.record == 1) return std::nullopt;
    previous = w.record;
    std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(at + 2), w.bytes.size(), w.bytes.begin());
    j.records.push_back(w);
  }
  return j;
}

std::optional<Journal> decodeReplaceIntent(const std::string& text) {
  std::istringstream in(text);
  std::string title;
  Journal j;
  // The title line must match exactly; the two sizes after it may be separated by any whitespace.
  if (!std::getline(in, title) || title != kReplaceTitle) return std::nullopt;
  if (!(in >> j.dataSize >> j.indexSize)) return std::nullopt;
  j.kind = Journal::Kind::WholeList;
  return j;
}

int writeJournalFile(const std::string& hostPath, const Journal& journal) {
  // Written in place: one cut short is no journal by its length or checksum, which the next
  // start takes as "the files may be out of step" (no change had begun before it was whole),
  // and a stop leaves no temporary file beside it.
  const std::vector<std::uint8_t> b = encodeJournal(journal);
  if (const int fault = platform::writeFault()) return fault;
  int fd = -1;
  int err = platform::createFreshHostFile(hostPath, fd);
  // Returns without the unlink below, since no journal was opened here.
  if (err != 0) return platform::dosErrorFromErrno(err, platform::doserr::kPathFileAccess);
  err = platform::writeAll(fd, b.data(), b.size());
  if (err == 0) err = platform::syncHostFd(fd);
  ::close(fd);
  // The file's own sync does not cover its directory entry, so the name is forced to disk
  // separately. A failure here also withdraws the journal, and the caller must not begin the
  // change.
  if (err == 0) err = platform::syncDirectoryOf(hostPath);
  if (err != 0) {
    ::unlink(hostPath.c_str());  // nothing was changed yet: no journal is the truth
    return err == ENOSPC ? platform::doserr::kDiskFull
                         : platform::dosErrorFromErrno(err, platform::doserr::kDeviceIO);
  }
  return 0;
}

int readJournalFile(const std::string& hostPath, bool& present, std::optional<Journal>& journal) {
  present = false;
  journal.reset();
  std::string bytes;
  // One byte over the longest journal, so that a longer file reads as no journal.
  const int err = platform::readWholeHostFile(hostPath, kLongestJournal + 1, bytes);
  if (err == ENOENT) return 0;
  // Set before the other errors are looked at: any failure but ENOENT reports the file as present,
  // so a caller does not mistake an unreadable journal for a steady list.
  present = true;
  // Returning 0 with an empty journal puts these cases on the same path as a torn file:
  // finishCutOffChange re-creates the index and removes what stands at the name.
  if (err == EFBIG || err == EINVAL || err == EISDIR) return 0;  // there, and no journal
  if (err != 0) return platform::dosErrorFromErrno(err, platform::doserr::kDeviceIO);
  journal = decodeJournal(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  return 0;
}

int removeJournalFile(const std::string& hostPath) { return platform::removeHostFile(hostPath); }

int dropJournalFile(const std::string& hostPath) {
  // A reported fault returns before the unlink, leaving the journal in place for the next start to
  // finish again.
  if (const int fault = platform::writeFault()) return fault;
  const int err = platform::unlinkHostFile(hostPath);
  return err == 0 ? 0 : platform::dosErrorFromErrno(err, platform::doserr::kPathFileAccess);
}

}  // namespace tav
