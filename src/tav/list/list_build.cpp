// The list built into its new files: the header and index read, the data file copied, the
// names written through a buffer of appended records, the index written and all forced to
// disk.
#include "tav/list/list_build.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include "platform/host_files.h"
#include "platform/write_faults.h"
#include "tav/list/index_entries.h"
#include "tav/list/list_host.h"
#include "tav/list/list_image.h"
#include "tav/list/name_save.h"

namespace tav {

namespace {

constexpr std::size_t kTailRecords = 512;  // 200 KB of appended records per write
constexpr std::size_t kCopyChunk = 256 * 1024;

// The four keys of a name from its fields, as recordIndexKeys would read them from its
// record: the fields are already what the record gives back.
IndexKeys fieldIndexKeys(const NameFields& name) {
  IndexKeys keys;
  for (std::size_t i = 1; i <= 4; ++i) {
    keys[i] = indexKeyText(name[static_cast<std::size_t>(kIndexKeyField[i])]);
  }
  return keys;
}

int readAt(int fd, std::uint64_t at, void* out, std::size_t size, std::size_t& got) {
  got = 0;
  auto* p = static_cast<char*>(out);
  while (got < size) {
    const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return 0;
}

// The old data file opened for reading: a regular file of at most kLongestListFile bytes,
// refused in the words a whole read of it would give.
int openOld(const std::string& path, int& fd, std::uint64_t& length, std::string& why) {
  if (const int err = platform::openHostFileToRead(path, kLongestListFile, fd, length)) {
    why = platform::readFailureText(err, kLongestListFile);
    return 2;
  }
  return 0;
}

// Room for the longest index file the list reads (far more than the most nodes an index
// has): address space only, given pages as they are written.
constexpr std::size_t kIndexRoom = kLongestListFile;

}  // namespace

// The engine's file over the mapping: records read and written in place.
class ListBuild::IndexFile final : public newbpt::BlockFile {
 public:
  explicit IndexFile(ListBuild& build) : b_(build) {}
  std::uint64_t length() const override { return b_.indexSize_; }
  void readRecord(int number, newbpt::Record& out) override {
    out.fill(0);
    if (number < 1 || b_.indexBytes_ == nullptr) return;
    const std::size_t at = offset(number);
    if (at >= b_.indexSize_) return;
    std::copy_n(b_.indexBytes_ + at, std::min(out.size(), b_.indexSize_ - at), out.begin());
  }
  void writeRecord(int number, const newbpt::Record& in) override {
    if (number < 1 || b_.indexBytes_ == nullptr) return;
    const std::size_t at = offset(number);
    if (at + in.size() > kIndexRoom) return;  // past any node number: the engine never writes it
    std::memmove(b_.indexBytes_ + at, in.data(), in.size());
    b_.indexSize_ = std::max(b_.indexSize_, at + in.size());
  }
  void close() override {}
  const newbpt::Record* stableRecord(int number) const override {
    if (number < 1 || b_.indexBytes_ == nullptr) return nullptr;
    const std::size_t at = offset(number);
    if (at + newbpt::kRecordSize > b_.indexSize_) return nullptr;
    // A record is an array of bytes: the mapping's bytes seen as one.
    return reinterpret_cast<const newbpt::Record*>(b_.indexBytes_ + at);
  }

 private:
  static std::size_t offset(int number) {
    return static_cast<std::size_t>(number - 1) * newbpt::kRecordSize;
  }
  ListBuild& b_;
};

ListBuild::ListBuild()
    : index_([this](const std::string&) -> std::unique_ptr<newbpt::BlockFile> {
        return std::make_unique<IndexFile>(*this);
      }) {
  index_.MULTKEY = 1;
  index_.setExists([this](const std::string&) { return indexBytes_ != nullptr; });
}

ListBuild::~ListBuild() {
  if (indexBytes_ != nullptr) ::munmap(indexBytes_, kIndexRoom);
  if (oldFd_ >= 0) ::close(oldFd_);
  if (fd_ >= 0) ::close(fd_);
  if (named_ && !committed_) {
    platform::unlinkHostFile(paths_.newData);
    platform::unlinkHostFile(paths_.newIndex);
  }
}

int ListBuild::call(const std::string& op, int ain, std::string& key, int& record) {
  return callIndex(index_, indexName_, op, ain, key, record, status_);
}

int ListBuild::open(const std::string& listName, const ListPaths& paths, bool create,
                    bool& missing, std::string& why) {
  paths_ = paths;
  list_ = ListSettings{};
  list_.LISTNAME = listName;
  struct stat st {};
  missing_ = missing = ::stat(paths.data.c_str(), &st) != 0 && errno == ENOENT;
  std::size_t headerRead = header_.size();
  if (missing) {
    if (!create) {
      why = paths.data + ": cannot be read (no such list)";
      return 2;
    }
    header_.fill(' ');
    putHeaderSettings(header_, newListSettings(listName), false);
  } else {
    std::string reason;
    if (openOld(paths.data, oldFd_, oldLength_, reason) != 0) {
      why = paths.data + ": cannot be read (" + reason + ")";
      return 2;
    }
    header_.fill(' ');
    std::size_t got = 0;
    const int err = readAt(oldFd_, 0, header_.data(), header_.size(), got);
    if (err != 0) {
      why = paths.data + ": cannot be read (" + std::strerror(err) + ")";
      return 2;
    }
    // What a short file lacks is read as nothing (0) and written back as blanks, as the
    // image's whole records are.
    std::fill(header_.begin() + static_cast<std::ptrdiff_t>(got), header_.end(), 0);
    headerRead = got;
    if (::stat(paths.index.c_str(), &st) == 0) {
      if (const int fail = readIndex(paths.index); fail != 0) {
        why = paths.index + ": cannot be read (" + platform::readFailureText(fail, kLongestListFile) + ")";
        return 2;
      }
    }
    if (isOldFormat(header_)) {
      why = paths.data + ": old format (Ver. 1.x); the list program does not open it";
      return 1;
    }
    list_.NAMECOUNT = nameCountFromLength(oldLength_);
  }
  settingsFromHeader(header_, list_);
  std::fill(header_.begin() + static_cast<std::ptrdiff_t>(headerRead), header_.end(), ' ');
  indexName_ = newbpt::prepareIndexName(listName);
  const bool fresh = indexSize_ == 0;
  if (indexBytes_ == nullptr && !mapIndex()) {
    why = paths.index + ": cannot be read (" + std::strerror(errno) + ")";
    return 2;
  }
  std::string key;
  int r = 0;
  call("O", 1, key, r);
  if (fresh) insertStartEntries(std::bind_front(&ListBuild::call, this));
  if (index_.damaged()) {
    why = paths.data + ": " + index_.damageMessage();
    return 1;
  }
  status_ = 0;
  return 0;
}

int ListBuild::begin(bool scratch) {
  if (scratch) {
    std::FILE* f = std::tmpfile();
    if (f == nullptr) return errno;
    fd_ = ::dup(::fileno(f));
    std::fclose(f);
    if (fd_ < 0) return errno;
  } else {
    int created = -1;
    if (const int err = platform::createFreshHostFile(paths_.newData, created); err != 0) return err;
    named_ = true;
    // Names already written are read back (doubles, a deleted name's record): the file made
    // fresh is opened again for reading and writing, and must be the same file.
    fd_ = ::open(paths_.newData.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    struct stat made {}, opened {};
    const bool same = fd_ >= 0 && ::fstat(created, &made) == 0 && ::fstat(fd_, &opened) == 0 &&
                      made.st_dev == opened.st_dev && made.st_ino == opened.st_ino;
    const int err = fd_ < 0 ? errno : EEXIST;
    ::close(created);
    if (!same) return err;
    // Locked before it takes the list's name, so that a program starting after the rename
    // waits for this one as it would on the old file.
    lock_.tryLock(paths_.newData, platform::LockKind::Exclusive);
  }
  const std::uint64_t whole =
      static_cast<std::uint64_t>(lastNameRecord(list_.NAMECOUNT)) * kDataRecordSize;
  std::uint64_t done = 0;
  if (!missing_) {
    const int old = oldFd_;
    std::string chunk(kCopyChunk, '\0');
    while (done < whole) {
      std::size_t got = 0;
      const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, whole - done));
      const int err = readAt(old, done, chunk.data(), want, got);
      if (err != 0) return err;
      // Records are whole from here on: a short last record is filled out with blanks.
      if (got < want) std::fill(chunk.begin() + static_cast<std::ptrdiff_t>(got), chunk.begin() + static_cast<std::ptrdiff_t>(want), ' ');
      if (const int w = platform::writeAll(fd_, chunk.data(), want); w != 0) return w;
      done += want;
    }
  } else {
    std::string reserved(static_cast<std::size_t>(6) * kDataRecordSize, ' ');
    std::copy(header_.begin(), header_.end(), reserved.begin());
    if (const int w = platform::writeAll(fd_, reserved); w != 0) return w;
    done = reserved.size();
  }
  tailAt_ = done;
  return 0;
}

bool ListBuild::mapIndex() {
  void* room = ::mmap(nullptr, kIndexRoom, PROT_READ | PROT_WRITE,
                      MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  indexBytes_ = static_cast<std::uint8_t*>(room);
  return true;
}

// The index file read straight into the mapping, refused as a whole read of it would be
// (platform::readWholeHostFile): 0 or errno.
int ListBuild::readIndex(const std::string& path) {
  int fd = -1;
  std::uint64_t length = 0;
  int err = platform::openHostFileToRead(path, kIndexRoom, fd, length);
  if (err != 0) return err;
  if (!mapIndex()) err = errno;
  while (err == 0) {
    // A file that grows while it is read stops at the room's end.
    const ssize_t n = ::read(fd, indexBytes_ + indexSize_, std::min<std::size_t>(1 << 16, kIndexRoom - indexSize_));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) err = errno;
    if (n <= 0) break;
    indexSize_ += static_cast<std::size_t>(n);
    if (indexSize_ == kIndexRoom) {
      char more = 0;
      if (::read(fd, &more, 1) > 0) err = EFBIG;
      break;
    }
  }
  ::close(fd);
  return err;
}

int ListBuild::nodesUsed() { return static_cast<int>(indexSize_ / newbpt::kRecordSize) - 1; }

void ListBuild::setMasks(const std::string& phoneMask, const std::string& mailMask) {
  list_.PHONEMASK = phoneMask;
  list_.MAILMASK = mailMask;
}

int ListBuild::writeAt(std::uint64_t at, const void* bytes, std::size_t size) {
  platform::noteDiskStep(platform::DiskStep::Write, fd_);
  const auto* p = static_cast<const char*>(bytes);
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::pwrite(fd_, p + done, size - done, static_cast<off_t>(at + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

int ListBuild::flush() {
  if (tail_.empty()) return 0;
  const int err = writeAt(tailAt_, tail_.data(), tail_.size());
  tailAt_ += tail_.size();
  tail_.clear();
  return err;
}

NameRecord ListBuild::record(int number) {
  NameRecord r{};
  const std::uint64_t at = static_cast<std::uint64_t>(number - 1) * kDataRecordSize;
  if (number == 1) return header_;
  if (at >= tailAt_ && at - tailAt_ + r.size() <= tail_.size()) {
    std::copy_n(tail_.begin() + static_cast<std::ptrdiff_t>(at - tailAt_), r.size(), r.begin());
    return r;
  }
  std::size_t got = 0;
  if (fd_ >= 0) {
    if (at < tailAt_) readAt(fd_, at, r.data(), r.size(), got);
    return r;
  }
  // Not begun: the old file's record, whole as the new file would have it (a short last
  // record filled out with blanks).
  const std::uint64_t whole =
      static_cast<std::uint64_t>(lastNameRecord(list_.NAMECOUNT)) * kDataRecordSize;
  if (oldFd_ < 0 || at >= whole) return r;
  readAt(oldFd_, at, r.data(), r.size(), got);
  std::fill(r.begin() + static_cast<std::ptrdiff_t>(got), r.end(), ' ');
  return r;
}

int ListBuild::put(int number, const NameRecord& bytes, const IndexKeys& keys, bool fresh) {
  const auto keyCall = std::bind_front(&ListBuild::call, this);
  if (!fresh) deleteChangedKeys(recordIndexKeys(record(number)), keys, number, keyCall);
  insertKeys(keys, number, keyCall);
  if (status_ != 0) return 0;
  const std::uint64_t at = static_cast<std::uint64_t>(number - 1) * kDataRecordSize;
  if (fresh) {
    ++list_.NAMECOUNT;
    tail_.append(bytes.begin(), bytes.end());
    if (tail_.size() >= kTailRecords * kDataRecordSize && error_ == 0) error_ = flush();
  } else if (at >= tailAt_) {
    std::copy(bytes.begin(), bytes.end(), tail_.begin() + static_cast<std::ptrdiff_t>(at - tailAt_));
  } else if (const int err = writeAt(at, bytes.data(), bytes.size()); err != 0 && error_ == 0) {
    error_ = err;
  }
  return number;
}

int ListBuild::add(const NameFields& name) {
  if (status_ != 0) return 0;
  // SAVENAME: a deleted name's record first, else a new one at the end.
  int number = reusableRecord(list_.NAMECOUNT, std::bind_front(&ListBuild::call, this),
                              [this](int r, NameRecord& bytes) { bytes = record(r); });
  const bool existing = number > 0;
  if (!existing) {
    if (list_.NAMECOUNT + 7 > kLastRecord) return 0;
    number = list_.NAMECOUNT + 7;
  }
  return put(number, recordFromName(name), fieldIndexKeys(name), !existing);
}

bool ListBuild::replace(int number, const NameFields& name) {
  if (status_ != 0) return false;
  if (number < kFirstNameRecord || number > lastNameRecord(list_.NAMECOUNT)) return false;
  return put(number, recordFromName(name), fieldIndexKeys(name), false) != 0;
}

std::vector<int> ListBuild::namesInOrder(int ain) {
  std::vector<int> order;
  std::vector<bool> seen(static_cast<std::size_t>(kLastRecord) + 1, false);
  const int last = lastNameRecord(list_.NAMECOUNT);
  std::string key;
  int r = 0;
  int locate = call("F", ain, key, r);
  // Each entry once: the walk ends at the index's end (or damage) within its own bound.
  while (locate != 0) {
    if (r >= kFirstNameRecord && r <= last && !seen[static_cast<std::size_t>(r)]) {
      seen[static_cast<std::size_t>(r)] = true;
      if (!isDeletedName(record(r))) order.push_back(r);
    }
    locate = call("N", ain, key, r);
  }
  for (int n = kFirstNameRecord; n <= last; ++n) {
    if (!seen[static_cast<std::size_t>(n)] && !isDeletedName(record(n))) order.push_back(n);
  }
  return order;
}

int ListBuild::finish(std::string& why) {
  int err = error_ != 0 ? error_ : flush();
  NameRecord header = header_;
  putHeaderSettings(header, list_, true);
  if (err == 0) err = writeAt(0, header.data(), header.size());
  if (err == 0) err = platform::syncHostFd(fd_);
  std::string key;
  int r = 0;
  call("C", 1, key, r);
  int index = -1;
  if (err == 0 && named_) err = platform::createFreshHostFile(paths_.newIndex, index);
  if (err == 0 && named_) err = platform::writeAll(index, indexBytes_, indexSize_);
  if (err == 0 && named_) err = platform::syncHostFd(index);
  if (index >= 0 && ::close(index) != 0 && err == 0) err = errno;
  if (err != 0) why = "writing beside " + paths_.data + ": " + std::strerror(err);
  return err;
}

int ListBuild::commit(std::string& why) {
  const std::uint64_t dataSize =
      static_cast<std::uint64_t>(lastNameRecord(list_.NAMECOUNT)) * kDataRecordSize;
  const int err = replaceWithNewFiles(paths_, dataSize, indexSize_, *hostDisk(), why);
  // From the journal on the files are the list's (or the next finish's) to deal with.
  committed_ = true;
  return err;
}

}  // namespace tav
