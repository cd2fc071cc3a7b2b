// The list check, streamed so that a full list costs little memory: the data file read once
// in order (its records checked, and each name's four keys noted as text codes), then the
// index walked by the index checker straight from its file, each entry checked against
// those codes as the walk meets it. A record is read again only to tell a problem in its
// own words. Both files are only read.
#include "tav/list/list_check.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_record.h"
#include "tav/list/text_code.h"
#include "platform/host_files.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_check.h"

namespace tav {

namespace {

constexpr const char* kFieldNames[] = {"",        "first name", "last name", "title",
                                       "company", "street",     "city",      "state",
                                       "zip",     "phone",      "key",       "message",
                                       "comment", "salutation"};

// A text as it can go to a terminal: printable ASCII as it is, every other byte as \xNN.
std::string printable(const std::string& s) {
  static const char* const kHex = "0123456789ABCDEF";
  std::string out;
  for (const char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 32 && c < 127 && c != '\\') {
      out += ch;
    } else {
      out += "\\x";
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// A DOS-named file opened for reading, without the error trap: an unreadable file is an
// answer of the check, not a prompt. The reasons are a whole read's (readHostFile).
int openForCheck(const std::string& dosName, std::uint64_t& length, std::string& why) {
  std::string host;
  if (const int err = hostPathOf(dosName, host); err != 0) {
    why = "DOS error " + std::to_string(err);
    return -1;
  }
  std::error_code ec;
  if (std::filesystem::exists(host, ec) && !std::filesystem::is_regular_file(host, ec)) {
    why = "not a file";
    return -1;
  }
  int fd = -1;
  if (const int err = platform::openHostFileToRead(host, kLongestListFile, fd, length)) {
    why = platform::readFailureText(err, kLongestListFile);
    return -1;
  }
  return fd;
}

// Bytes at a place of a file; the count read (short at its end), or -1 with errno.
ssize_t readAt(int fd, std::uint64_t at, void* out, std::size_t size) {
  std::size_t got = 0;
  auto* p = static_cast<char*>(out);
  while (got < size) {
    const ssize_t n = ::pread(fd, p + got, size - got, static_cast<off_t>(at + got));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return -1;
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(got);
}

// The index file for the index checker, read a node at a time and never written. A read
// that fails is noted and the check told that the file cannot be read.
class CheckedIndexFile final : public newbpt::BlockFile {
 public:
  CheckedIndexFile(int fd, std::uint64_t length) : fd_(fd), length_(length) {}
  std::uint64_t length() const override { return length_; }
  void readRecord(int number, newbpt::Record& out) override {
    out.fill(0);
    if (number < 1) return;
    const std::uint64_t at = static_cast<std::uint64_t>(number - 1) * newbpt::kRecordSize;
    if (at >= length_) return;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(out.size(), length_ - at));
    if (readAt(fd_, at, out.data(), want) < 0 && error_ == 0) error_ = errno;
  }
  void writeRecord(int, const newbpt::Record&) override {}
  void close() override {}
  int error() const { return error_; }

 private:
  int fd_;
  std::uint64_t length_;
  int error_ = 0;
};

class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

class ListCheck {
 public:
  ListCheck(std::string dataName, std::string indexName, std::string listName)
      : dataName_(std::move(dataName)),
        indexName_(std::move(indexName)),
        intentName_(journalFileName(listName)),
        listName_(std::move(listName)) {}

  int run(std::ostream& out) {
    std::string why;
    std::uint64_t indexLength = 0;
    const Descriptor data(openForCheck(dataName_, dataLength_, why));
    if (data.get() < 0) {
      out << dataName_ << ": cannot be read (" << why << ")\n";
      return 2;
    }
    const Descriptor index(openForCheck(indexName_, indexLength, why));
    if (index.get() < 0) {
      out << indexName_ << ": cannot be read (" << why << ")\n";
      return 2;
    }
    data_ = data.get();
    if (const int err = checkDataFile(); err != 0) {
      out << dataName_ << ": cannot be read (" << std::strerror(err) << ")\n";
      return 2;
    }
    if (!intentName_.empty()) {
      std::string host;
      bool present = false;
      std::optional<Journal> journal;
      if (journalPathOf(listName_, host) && readJournalFile(host, present, journal) == 0 &&
          present) {
        problem(intentName_ + ": a change was cut off when a program stopped; the list "
                              "program finishes it at its next start");
      }
    }
    CheckedIndexFile indexFile(index.get(), indexLength);
    std::vector<std::string> entryProblems;
    std::swap(entryProblems, problems_);
    const newbpt::IndexCheck c = newbpt::checkIndex(
        indexFile, 0, [this](int i, const newbpt::CheckedEntry& e) { checkEntry(i, e); });
    std::swap(entryProblems, problems_);
    if (indexFile.error() != 0 || readFailed_ != 0) {
      const int err = indexFile.error() != 0 ? indexFile.error() : readFailed_;
      out << (indexFile.error() != 0 ? indexName_ : dataName_) << ": cannot be read ("
          << std::strerror(err) << ")\n";
      return 2;
    }
    for (const std::string& p : c.problems) problem(indexName_ + " " + p);
    std::size_t keys = 0;
    if (c.isIndex) {
      for (std::string& p : entryProblems) problem(std::move(p));
      checkNameKeys();
      for (int i = 1; i <= newbpt::kIndexCount; ++i) keys += c.entryCount[i];
    }
    for (const std::string& p : problems_) out << p << '\n';
    out << dataName_ << ": " << nameCount_ << " names; " << indexName_ << ": " << c.nodes
        << " nodes, " << keys << " keys in " << newbpt::kIndexCount << " indexes. ";
    if (problems_.empty()) {
      out << "No problems found.\n";
      return 0;
    }
    out << problems_.size() << (problems_.size() == 1 ? " problem" : " problems") << " found.\n";
    return 1;
  }

 private:
  void problem(std::string text) { problems_.push_back(std::move(text)); }

  // A record as the whole file read into memory would give it (zeros past the end).
  NameRecord dataRecord(int record) {
    NameRecord r{};
    const std::uint64_t at = static_cast<std::uint64_t>(record - 1) * kDataRecordSize;
    if (at >= dataLength_) return r;
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(r.size(), dataLength_ - at));
    if (readAt(data_, at, r.data(), want) < 0 && readFailed_ == 0) readFailed_ = errno;
    return r;
  }

  // The data file in order, a run of records at a time: the header, the records' control
  // characters, and each name's four keys noted. 0 or errno.
  int checkDataFile() {
    const std::uint64_t length = dataLength_;
    nameCount_ = nameCountFromLength(length);
    if (length < kDataRecordSize * 6) {
      problem(dataName_ + ": length " + std::to_string(length) +
              " is shorter than the header and the five reserved records (2400 bytes)");
    }
    if (length % kDataRecordSize != 0) {
      problem(dataName_ + ": length " + std::to_string(length) +
              " is not a whole number of 400-byte records; the list takes it as " +
              std::to_string(nameCount_) + " names");
    }
    const NameRecord h = dataRecord(1);
    if (readFailed_ != 0) return readFailed_;
    if (isOldFormat(h)) {
      problem(dataName_ + " header: old format (Ver. 1.x); the list program does not open it");
    } else if (h[0] != 'C' || h[1] != 'T' || h[2] != '\\') {
      problem(dataName_ + " header: identification text is not \"CT\\\"");
    }
    ListSettings s;
    settingsFromHeader(h, s);
    auto maskField = [&](int offset, int width, const std::string& taken, const char* what,
                         const std::string& fallback) {
      const std::string field(reinterpret_cast<const char*>(h.data()) + offset,
                              static_cast<std::size_t>(width));
      if (taken == fallback && field.substr(0, fallback.size()) != fallback) {
        problem(dataName_ + " header: " + what + " mask \"" + printable(field) +
                "\" holds no input position; the default is used");
      }
    };
    maskField(24, 15, s.PHONEMASK, "phone", defaultPhoneMask());
    maskField(39, 11, s.MAILMASK, "mail-code", defaultMailMask());
    const int last = lastNameRecord(nameCount_);
    keys_.assign(static_cast<std::size_t>(std::max(0, last - kFirstNameRecord + 1)) * 4, TextCode{});
    found_.assign(keys_.size(), false);
    constexpr int kRun = 256;
    std::vector<std::uint8_t> run(static_cast<std::size_t>(kRun) * kDataRecordSize);
    NameFields name;
    for (int first = kFirstNameRecord; first <= last; first += kRun) {
      const std::uint64_t at = static_cast<std::uint64_t>(first - 1) * kDataRecordSize;
      std::fill(run.begin(), run.end(), std::uint8_t{0});
      const std::size_t want = static_cast<std::size_t>(
          std::min<std::uint64_t>(run.size(), at < length ? length - at : 0));
      if (want > 0 && readAt(data_, at, run.data(), want) < 0) return errno;
      for (int record = first; record <= std::min(last, first + kRun - 1); ++record) {
        NameRecord r;
        std::copy_n(run.begin() + static_cast<std::ptrdiff_t>(record - first) * kDataRecordSize,
                    r.size(), r.begin());
        checkControlCharacters(record, r);
        namesFromRecord(r, name);
        for (int index = 1; index <= 4; ++index) {
          keys_[slot(record, index)] = codeOf(indexKeyText(name[kIndexKeyField[index]]));
        }
      }
    }
    return 0;
  }

  void checkControlCharacters(int record, const NameRecord& r) {
    for (int f = 1; f <= kNameFieldCount; ++f) {
      const FieldSpan span = kNameFieldSpans[f];
      for (int i = 0; i < span.width; ++i) {
        const unsigned char c = r[span.offset + i];
        if (c >= 1 && c <= 31) {
          problem(dataName_ + " record " + std::to_string(record) + " (name " +
                  std::to_string(record - 6) + "): control character " + std::to_string(c) +
                  " in the " + kFieldNames[f] + " field");
          break;
        }
      }
    }
  }

  std::size_t slot(int record, int index) const {
    return static_cast<std::size_t>(record - kFirstNameRecord) * 4 + static_cast<std::size_t>(index - 1);
  }

  // The name list's own rules for an entry: the key ends in the record number it points to,
  // and names a record of the data file (0 for the start entry). An entry whose key is a
  // name's own key (its text and record number) marks that key found.
  void checkEntry(int index, const newbpt::CheckedEntry& e) {
    const int last = lastNameRecord(nameCount_);
    const std::string_view text =
        std::string_view(e.key).substr(0, e.key.size() >= 2 ? e.key.size() - 2 : e.key.size());
    if (index <= 4 && e.key.size() >= 2) {
      const int named = (static_cast<unsigned char>(e.key[e.key.size() - 2]) << 8) |
                        static_cast<unsigned char>(e.key[e.key.size() - 1]);
      if (named >= kFirstNameRecord && named <= last && codeOf(text) == keys_[slot(named, index)]) {
        found_[slot(named, index)] = true;
      }
    }
    const auto where = [&] {
      return indexName_ + " index " + std::to_string(index) + ", node " + std::to_string(e.node) +
             ": key \"" + printable(std::string(text)) + "\" ";
    };
    if (e.key.size() < 2 || e.key.substr(e.key.size() - 2) != newbpt::recordKeyBytes(e.pointer)) {
      problem(where() + "does not end in the record number " + std::to_string(e.pointer) +
              " it points to");
    } else if (e.pointer != 0 && (e.pointer < kFirstNameRecord || e.pointer > last)) {
      problem(where() + "points to record " + std::to_string(e.pointer) + ", which holds no name");
    } else if (e.pointer != 0 && index <= 4 && codeOf(text) != keys_[slot(e.pointer, index)]) {
      // The key must be the one its record gives: an entry left by a name that has
      // changed (or by another program's save into the same record) points to the
      // wrong name.
      NameFields name;
      namesFromRecord(dataRecord(e.pointer), name);
      const std::string wanted = indexKeyText(name[kIndexKeyField[index]]);
      problem(where() + "differs from the " + kFieldNames[kIndexKeyField[index]] + " key \"" +
              printable(wanted) + "\" of record " + std::to_string(e.pointer) + " (name " +
              std::to_string(e.pointer - 6) + ")");
    }
  }

  // Every name's four keys are in their indexes.
  void checkNameKeys() {
    NameFields name;
    for (int record = kFirstNameRecord; record <= lastNameRecord(nameCount_); ++record) {
      for (int index = 1; index <= 4; ++index) {
        if (found_[slot(record, index)]) continue;
        namesFromRecord(dataRecord(record), name);
        const std::string text = indexKeyText(name[kIndexKeyField[index]]);
        problem(indexName_ + " index " + std::to_string(index) + ": name " +
                std::to_string(record - 6) + " (record " + std::to_string(record) + ") has no " +
                kFieldNames[kIndexKeyField[index]] + " key \"" + printable(text) + "\"");
      }
    }
  }

  std::string dataName_;
  std::string indexName_;
  std::string intentName_;
  std::string listName_;
  int data_ = -1;                  // the data file
  std::uint64_t dataLength_ = 0;
  int readFailed_ = 0;             // a record read again that failed (errno)
  int nameCount_ = 0;
  std::vector<TextCode> keys_;     // each name's four keys [record - 7][index - 1]
  std::vector<bool> found_;        // whether the index holds each of them
  std::vector<std::string> problems_;
};

}  // namespace

int checkList(const std::string& listName, std::ostream& out) {
  std::string name = listName;
  while (!name.empty() && name.back() == ' ') name.pop_back();
  if (name.empty()) name = "Contacts";
  return ListCheck(ListFile::dataFileName(name), newbpt::prepareIndexName(name), name)
      .run(out);
}

}  // namespace tav
