// The list check: both files read whole into memory (read-only), the index through the
// index checker, the data file and the names' keys here.
#include "tav/list/list_check.h"

#include <filesystem>
#include <optional>
#include <set>
#include <vector>

#include "tav/list/list_file.h"
#include "tav/list/list_host.h"
#include "tav/list/list_journal.h"
#include "tav/list/list_replace.h"
#include "tav/list/name_record.h"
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

// Reads a DOS-named file whole, without the error trap: an unreadable file is an answer of
// the check, not a prompt.
bool readWhole(const std::string& dosName, std::vector<std::uint8_t>& bytes, std::string& why) {
  std::string host;
  if (const int err = hostPathOf(dosName, host); err != 0) {
    why = "DOS error " + std::to_string(err);
    return false;
  }
  std::error_code ec;
  if (std::filesystem::exists(host, ec) && !std::filesystem::is_regular_file(host, ec)) {
    why = "not a file";
    return false;
  }
  std::string whole;
  if (!readHostFile(host, whole, why, kLongestListFile)) return false;
  bytes.assign(whole.begin(), whole.end());
  return true;
}

class ListCheck {
 public:
  ListCheck(std::string dataName, std::string indexName, std::string listName)
      : dataName_(std::move(dataName)),
        indexName_(std::move(indexName)),
        intentName_(journalFileName(listName)),
        listName_(std::move(listName)) {}

  int run(std::ostream& out) {
    std::string why;
    if (!readWhole(dataName_, data_, why)) {
      out << dataName_ << ": cannot be read (" << why << ")\n";
      return 2;
    }
    std::vector<std::uint8_t> index;
    if (!readWhole(indexName_, index, why)) {
      out << indexName_ << ": cannot be read (" << why << ")\n";
      return 2;
    }
    checkDataFile();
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
    newbpt::MemoryBlockFile indexFile(index);
    const newbpt::IndexCheck c = newbpt::checkIndex(indexFile);
    for (const std::string& p : c.problems) problem(indexName_ + " " + p);
    std::size_t keys = 0;
    if (c.isIndex) {
      checkEntries(c);
      checkNameKeys(c);
      for (int i = 1; i <= newbpt::kIndexCount; ++i) keys += c.entries[i].size();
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

  NameRecord dataRecord(int record) const {
    NameRecord r{};
    const std::size_t at = static_cast<std::size_t>(record - 1) * kDataRecordSize;
    for (std::size_t i = 0; i < r.size() && at + i < data_.size(); ++i) r[i] = data_[at + i];
    return r;
  }

  void checkDataFile() {
    const std::size_t length = data_.size();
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
    for (int record = kFirstNameRecord; record <= lastNameRecord(nameCount_); ++record) {
      const NameRecord r = dataRecord(record);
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
  }

  // The name list's own rules for entries: the key ends in the record number it points to,
  // and names a record of the data file (0 for the start entry).
  void checkEntries(const newbpt::IndexCheck& c) {
    for (int index = 1; index <= newbpt::kIndexCount; ++index) {
      for (const newbpt::CheckedEntry& e : c.entries[index]) {
        const std::string where = indexName_ + " index " + std::to_string(index) + ", node " +
                                  std::to_string(e.node) + ": key \"" +
                                  printable(e.key.size() >= 2 ? e.key.substr(0, e.key.size() - 2)
                                                              : e.key) +
                                  "\" ";
        if (e.key.size() < 2 || e.key.substr(e.key.size() - 2) != newbpt::recordKeyBytes(e.pointer)) {
          problem(where + "does not end in the record number " + std::to_string(e.pointer) +
                  " it points to");
        } else if (e.pointer != 0 &&
                   (e.pointer < kFirstNameRecord || e.pointer > lastNameRecord(nameCount_))) {
          problem(where + "points to record " + std::to_string(e.pointer) +
                  ", which holds no name");
        } else if (e.pointer != 0 && index <= 4) {
          // The key must be the one its record gives: an entry left by a name that has
          // changed (or by another program's save into the same record) points to the
          // wrong name.
          NameFields name;
          namesFromRecord(dataRecord(e.pointer), name);
          const std::string wanted = indexKeyText(name[kIndexKeyField[index]]);
          if (e.key.substr(0, e.key.size() - 2) != wanted) {
            problem(where + "differs from the " + kFieldNames[kIndexKeyField[index]] +
                    " key \"" + printable(wanted) + "\" of record " +
                    std::to_string(e.pointer) + " (name " + std::to_string(e.pointer - 6) + ")");
          }
        }
      }
    }
  }

  void checkNameKeys(const newbpt::IndexCheck& c) {
    std::array<std::set<std::string>, 5> present;
    for (int index = 1; index <= 4; ++index) {
      for (const newbpt::CheckedEntry& e : c.entries[index]) present[index].insert(e.key);
    }
    NameFields name;
    for (int record = kFirstNameRecord; record <= lastNameRecord(nameCount_); ++record) {
      namesFromRecord(dataRecord(record), name);
      for (int index = 1; index <= 4; ++index) {
        const std::string text = indexKeyText(name[kIndexKeyField[index]]);
        if (!present[index].count(text + newbpt::recordKeyBytes(record))) {
          problem(indexName_ + " index " + std::to_string(index) + ": name " +
                  std::to_string(record - 6) + " (record " + std::to_string(record) + ") has no " +
                  kFieldNames[kIndexKeyField[index]] + " key \"" + printable(text) + "\"");
        }
      }
    }
  }

  std::string dataName_;
  std::string indexName_;
  std::string intentName_;
  std::string listName_;
  std::vector<std::uint8_t> data_;
  int nameCount_ = 0;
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
