// The entries the list's index holds, made the same way by everyone who writes one (the save,
// the import's list in memory, the start-up, the repair and the re-creation of an index):
// each tree's start entry, a name's four keys with its record number, and the lookup of a
// deleted name's record for a new name to take.
//
// Each step goes through call(operation, index, key, record), an index call that may change
// key and record as the engine's do.
#pragma once

#include <string>
#include <string_view>

#include "tav/list/list_file.h"
#include "tav/list/name_save.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_layout.h"

namespace tav {

// One call of the engine on the index indexName, as call() above takes it: the operation with
// its AIN, key and record changed as the engine changes them; LOCATE returned; the first
// non-zero status the engine gave kept in firstStatus.
inline int callIndex(newbpt::Engine& index, std::string& indexName, const std::string& op,
                     int ain, std::string& key, int& record, int& firstStatus) {
  std::string operation = op, ikey = key, nkey = key;
  int locate = 0, status = 0;
  index.AIN = ain;
  index.IDXCALL(indexName, operation, locate, status, key, record, ikey, nkey);
  if (status != 0 && firstStatus == 0) firstStatus = status;
  return locate;
}

// The most a range text of the index letter (L, C, Z, K) may hold, as the range screen takes
// it: the width of the key that index compares.
inline int rangeTextLength(const std::string& letter) {
  if (letter == "Z") return 9;
  if (letter == "K") return 8;
  return 20;
}

// Whether an index key (in capitals, without trailing blanks) lies in the range from..through,
// each bound compared over its own length: "" bounds nothing, and "SM" through "SM" takes
// every key that begins with SM.
inline bool keyInRange(std::string_view key, std::string_view from, std::string_view through) {
  return key.compare(0, from.size(), from) >= 0 && key.compare(0, through.size(), through) <= 0;
}

// The entry every tree holds from the start, with record 0: the names come after it.
constexpr const char* kStartKey = "--999";

// The start entry into each tree (one already there stays as it is).
template <typename Call>
void insertStartEntries(Call call) {
  for (int ain = 1; ain <= newbpt::kIndexCount; ++ain) {
    std::string key = kStartKey;
    int record = 0;
    call("I", ain, key, record);
  }
}

// The record of a deleted name that a new name may take (mayReuseRecord), 0 when there is
// none. read(record, bytes) reads a record of the data file.
template <typename Call, typename Read>
int reusableRecord(int nameCount, Call call, Read read) {
  std::string key = kDeletedPrefix;
  int found = 0;
  call("G", kKeyIndex, key, found);
  NameRecord stored{};
  // Only a deleted name's entry has its record read: without one the lookup lands on some
  // other key, whose record mayReuseRecord would refuse unread.
  if (found >= kFirstNameRecord && key.rfind(kDeletedPrefix, 0) == 0) read(found, stored);
  return mayReuseRecord(key, found, nameCount, stored) ? found : 0;
}

// A record that held a name first loses each key that the new name changes ("D"), before the
// record is written; after it every key of the new name is inserted ("I": one already there
// stays as it is).
template <typename Call>
void deleteChangedKeys(const IndexKeys& stored, const IndexKeys& saved, int record, Call call) {
  for (int i = 1; i <= 4; ++i) {
    const auto k = static_cast<std::size_t>(i);
    if (stored[k] == saved[k]) continue;
    std::string key = stored[k];
    int r = record;
    call("D", i, key, r);
  }
}
template <typename Call>
void insertKeys(const IndexKeys& saved, int record, Call call) {
  for (int i = 1; i <= 4; ++i) {
    std::string key = saved[static_cast<std::size_t>(i)];
    int r = record;
    call("I", i, key, r);
  }
}

}  // namespace tav
