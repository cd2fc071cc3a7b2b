// The note of a clean end: its bytes, the facts of the list's files, writing and matching it.
#include "tav/list/clean_end.h"

#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <string_view>

#include "platform/host_files.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_replace.h"

namespace tav {

namespace {

// Records the device, inode, size and times of a list's data file and index in a small checksummed
// note, and later tells whether both files still match it. Writing goes from paths to facts,
// through a wait that depends on how fine the file times are, to encoded bytes in a fresh file.
// Matching decodes those bytes and compares them with facts taken anew. Both directions share the
// offsets below, and a failure on either side ends as no note or no match, not as an error.
constexpr std::string_view kMagic = "ZORCLN1\x1a";
constexpr std::size_t kDataAt = 8, kIndexAt = 48, kFactsSize = 40, kSumAt = 88, kSize = 92;
constexpr std::int64_t kNsPerSecond = 1'000'000'000;
// The coarsest step of a file system's times (two seconds), and more than any kernel tick.
constexpr std::int64_t kCoarsestNs = 2 * kNsPerSecond, kTickMarginNs = 20'000'000;

// Stores the low size bytes of v, lowest first. Nothing checks the bounds, so b must already reach
// at + size.
void put(std::vector<std::uint8_t>& b, std::size_t at, std::uint64_t v, std::size_t size = 8) {
  for (std::size_t i = 0; i < size; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::uint64_t get(std::span<const std::uint8_t> b, std::size_t at, std::size_t size = 8) {
  std::uint64_t v = 0;
  for (std::size_t i = 0; i < size; ++i) v |= static_cast<std::uint64_t>(b[at + i]) << (8 * i);
  return v;
}

void putFacts(std::vector<std::uint8_t>& b, std::size_t at, const FileFacts& f) {
  put(b, at, f.device);
  put(b, at + 8, f.inode);
  put(b, at + 16, f.size);
  put(b, at + 24, static_cast<std::uint64_t>(f.modifiedNs));
  put(b, at + 32, static_cast<std::uint64_t>(f.changedNs));
}

// The times went in as unsigned; the casts back restore their sign, so a time before 1970 survives
// the round trip.
FileFacts getFacts(std::span<const std::uint8_t> b, std::size_t at) {
  return FileFacts{get(b, at), get(b, at + 8), get(b, at + 16),
                   static_cast<std::int64_t>(get(b, at + 24)),
                   static_cast<std::int64_t>(get(b, at + 32))};
}

std::int64_t nanoseconds(const timespec& t) {
  return static_cast<std::int64_t>(t.tv_sec) * kNsPerSecond + t.tv_nsec;
}

// stat follows links, so the facts are those of the target. Anything but a regular file has none.
std::optional<FileFacts> factsOf(const std::string& hostPath) {
  struct stat st {};
  if (::stat(hostPath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  return FileFacts{static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
                   static_cast<std::uint64_t>(st.st_size), nanoseconds(st.st_mtim),
                   nanoseconds(st.st_ctim)};
}

// lstat does not follow a link, so even a link whose target is gone counts as present.
bool present(const std::string& hostPath) {
  struct stat st {};
  return ::lstat(hostPath.c_str(), &st) == 0;
}

std::optional<CleanEnd> factsOfPaths(const ListPaths& paths) {
  const std::optional<FileFacts> data = factsOf(paths.data), index = factsOf(paths.index);
  if (!data || !index) return std::nullopt;
  return CleanEnd{*data, *index};
}

// The folder comes from the data file's path and only the last name from the note's own resolved
// path. Empty means the name did not resolve, which both callers test for.
std::string notePath(const ListPaths& paths, const std::string& listName) {
  std::string host;
  if (hostPathOf(cleanEndFileName(listName), host) != 0) return {};
  return platform::hostDirectoryOf(paths.data) + "/" + platform::hostNameOf(host);
}

}  // namespace

std::string cleanEndFileName(const std::string& listName) { return listName + ".Cln"; }

std::vector<std::uint8_t> encodeCleanEnd(const CleanEnd& note) {
  std::vector<std::uint8_t> b(kSize, 0);
  std::copy(kMagic.begin(), kMagic.end(), b.begin());
  putFacts(b, kDataAt, note.data);
  putFacts(b, kIndexAt, note.index);
  // The sum goes in last, since it covers all 88 bytes before it.
  put(b, kSumAt, fnv1a(std::span(b).first(kSumAt)), 4);
  return b;
}

std::optional<CleanEnd> decodeCleanEnd(std::span<const std::uint8_t> b) {
  // The size is tested first: the comparison and the reads below rely on all 92 bytes being there.
  if (b.size() != kSize || !std::equal(kMagic.begin(), kMagic.end(), b.begin())) {
    return std::nullopt;
  }
  if (get(b, kSumAt, 4) != fnv1a(b.first(kSumAt))) return std::nullopt;
  static_assert(kIndexAt == kDataAt + kFactsSize && kSumAt == kIndexAt + kFactsSize);
  return CleanEnd{getFacts(b, kDataAt), getFacts(b, kIndexAt)};
}

std::optional<std::int64_t> waitBeforeNote(const CleanEnd& f, std::int64_t nowNs) {
  const FileFacts* both[] = {&f.data, &f.index};
  bool fractions = false;
  std::int64_t newest = 0;
  for (const FileFacts* x : both) {
    // One fraction among the four times is enough to show a file system finer than whole seconds.
    fractions = fractions || x->modifiedNs % kNsPerSecond != 0 || x->changedNs % kNsPerSecond != 0;
    newest = std::max({newest, x->modifiedNs, x->changedNs});
  }
  const std::int64_t age = nowNs - newest;
  // With whole seconds there is no waiting: the newest time is more than two seconds old or no
  // note is written. A time ahead of the clock gives a negative age and is refused here too.
  if (!fractions) return age > kCoarsestNs ? std::optional<std::int64_t>(0) : std::nullopt;
  // A newest time ahead of this clock (another machine's) is no step this clock can wait out.
  if (age < 0) return std::nullopt;
  // The extra nanosecond takes the age past the margin, not just up to it. At an age of 7,000,000
  // the wait is 13,000,001, which makes 20,000,001.
  return age > kTickMarginNs ? 0 : kTickMarginNs - age + 1;
}

std::optional<CleanEnd> listFacts(const std::string& listName) {
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) return std::nullopt;
  return factsOfPaths(paths);
}

void noteCleanEnd(const std::string& listName) {
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) return;
  const std::string path = notePath(paths, listName);
  // Taken before the clock is read and not refreshed after the pause: if either file is written
  // meanwhile, the note holds the earlier facts and will not match.
  const std::optional<CleanEnd> facts = factsOfPaths(paths);
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  if (path.empty() || !facts || present(paths.journal)) return;
  const std::optional<std::int64_t> wait = waitBeforeNote(*facts, nanoseconds(now));
  if (!wait) return;
  if (*wait > 0) {
    // The wait is at most 20,000,001 ns, so it fits the nanosecond field with zero seconds.
    const timespec pause{0, static_cast<long>(*wait)};
    ::nanosleep(&pause, nullptr);
  }
  const std::vector<std::uint8_t> b = encodeCleanEnd(*facts);
  int fd = -1;
  if (platform::createFreshHostFile(path, fd) != 0) return;
  const int err = platform::writeAll(fd, b.data(), b.size());
  ::close(fd);
  // A partly written note is removed; if that fails too, decodeCleanEnd still refuses it by size
  // or checksum.
  if (err != 0) ::unlink(path.c_str());
}

bool filesAsLeftAtCleanEnd(const std::string& listName) {
  ListPaths paths;
  std::string why;
  if (!listPaths(listName, paths, why)) return false;
  const std::string path = notePath(paths, listName);
  std::string bytes;
  // The limit is one byte more than a whole note; decodeCleanEnd refuses every length but 92.
  if (path.empty() || !readHostFile(path, bytes, why, kSize + 1)) return false;
  const std::optional<CleanEnd> note =
      decodeCleanEnd(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
  // The note is tested first because two empty optionals compare equal: without that test, an
  // unreadable note and missing files would pass as a match.
  return note && !present(paths.journal) && !present(paths.oldIntent) &&
         factsOfPaths(paths) == note;
}

}  // namespace tav
