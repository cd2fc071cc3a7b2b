// What the list "Contacts" holds on disk after a run, read without the program: the names of
// the data file, the keys of each index in order, and the list check's verdict.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "support/temp_dir.h"
#include "tav/list/list_check.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/block_file.h"
#include "tav/newbpt/index_check.h"

namespace tavtest {

// (key without its record bytes, record) in index order, the start entry included.
using IndexEntries = std::vector<std::pair<std::string, int>>;

inline IndexEntries indexEntries(const testsupport::TempDir& dir, int index) {
  const std::string text = dir.read("CONTACTS.IDX");
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  newbpt::MemoryBlockFile file(bytes);
  const newbpt::IndexCheck c = newbpt::checkIndex(file, index);
  IndexEntries out;
  for (const newbpt::CheckedEntry& e : c.entries[static_cast<std::size_t>(index)]) {
    out.emplace_back(e.key.substr(0, e.key.size() >= 2 ? e.key.size() - 2 : 0), e.pointer);
  }
  return out;
}

// Names in Contacts.Dat by its length.
inline int namesOnDisk(const testsupport::TempDir& dir) {
  return tav::nameCountFromLength(dir.read("Contacts.Dat").size());
}

inline tav::NameFields storedName(const testsupport::TempDir& dir, int record,
                                  const std::string& list = "Contacts") {
  const std::string text = dir.read(list + ".Dat");
  tav::NameRecord r{};
  const std::size_t at = static_cast<std::size_t>(record - 1) * tav::kDataRecordSize;
  for (std::size_t i = 0; i < r.size() && at + i < text.size(); ++i) {
    r[i] = static_cast<std::uint8_t>(text[at + i]);
  }
  tav::NameFields n;
  tav::namesFromRecord(r, n);
  return n;
}

// The list check's report when it finds a problem; "" for a sound list (every name's four
// keys in their indexes, the trees sound).
inline std::string listProblems() {
  std::ostringstream out;
  return tav::checkList("Contacts", out) == 0 ? "" : out.str();
}

}  // namespace tavtest
