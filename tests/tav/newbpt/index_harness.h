// An index engine over a memory disk, called the way the name list calls it, with helpers to
// read nodes back, walk an index and run the checker over the bytes.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "tav/newbpt/block_file.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_check.h"
#include "tav/newbpt/node.h"

namespace newbpt::testing {

struct CallResult {
  int locate = 0;
  int status = 0;
  std::string key;
  int record = 0;
};

using Entries = std::vector<std::pair<std::string, int>>;

class IndexHarness {
 public:
  static constexpr const char* kFile = "LIST.IDX";

  explicit IndexHarness(int multkey = 1) {
    engine.MULTKEY = multkey;
    engine.setExists([this](const std::string& name) { return disk.exists(name); });
  }

  // One IDXCALL. key goes into IKEY and NKEY; keyBefore is what KEY holds before the call.
  CallResult call(const std::string& op, int index, const std::string& key = "", int record = 0,
                  int locate = 0, const std::string& keyBefore = "") {
    CallResult r{locate, -1, keyBefore, record};
    std::string file = "list", operation = op, ikey = key, nkey = key;
    engine.AIN = index;
    engine.IDXCALL(file, operation, r.locate, r.status, r.key, r.record, ikey, nkey);
    return r;
  }

  CallResult open() { return call("O", 1); }
  void close() { call("C", 1); }

  // The file as the name list creates it: open, and the start entry in all five indexes.
  void create() {
    open();
    for (int i = 1; i <= kIndexCount; ++i) call("I", i, "--999", 0);
  }

  // A created file with the four keys of the names of records 7 .. 7 + count - 1 (texts
  // spread by a multiplier), and the company keys of the first `deleted` names deleted again;
  // closed.
  void fillList(int count, int spread, const std::string& company, int deleted) {
    create();
    auto text = [&](int r) { return std::to_string(r * spread % (count * 3 + 1)); };
    for (int r = 7; r < 7 + count; ++r) {
      call("I", 1, "LASTNAME" + text(r), r);
      call("I", 2, company + text(r), r);
      call("I", 3, text(r) + "-1234", r);
      call("I", 4, "K" + text(r), r);
    }
    for (int r = 7; r < 7 + deleted; ++r) call("D", 2, company + text(r), r);
    close();
  }

  std::vector<std::uint8_t>& bytes() { return disk.bytes(kFile); }

  Record record(int number) {
    Record r;
    MemoryBlockFile(bytes()).readRecord(number, r);
    return r;
  }

  void putRecord(int number, const Record& r) { MemoryBlockFile(bytes()).writeRecord(number, r); }

  int root(int index) { return getInt16(record(1), header::rootOffset(index)); }
  int nextNode() { return getInt16(record(1), header::kNextNode); }

  // "F" then "N" until LOCATE is 0, as the index scan does (bounded for damaged files).
  Entries walk(int index, int* lastStatus = nullptr) {
    Entries out;
    CallResult r = call("F", index);
    for (int guard = 0; r.locate == 1 && guard < 1000000; ++guard) {
      out.emplace_back(r.key, r.record);
      r = call("N", index);
    }
    if (lastStatus) *lastStatus = r.status;
    return out;
  }

  IndexCheck check(int onlyIndex = 0) {
    MemoryBlockFile f(bytes());  // the checker only reads
    return checkIndex(f, onlyIndex);
  }

  MemoryDisk disk;
  Engine engine{disk.opener()};
};

// A node written out by hand from its entries: count, positions, AO, entries, neighbours,
// blanks to position 255 and a zero byte 256.
inline Record nodeOf(const std::vector<std::pair<std::string, int>>& entries, int ao, int lpt, int upt,
              int rpt) {
  Record r{};
  const int n = static_cast<int>(entries.size());
  r[0] = static_cast<std::uint8_t>(n);
  int p = n + 5;
  for (int i = 0; i < n; ++i) {
    r[1 + i] = static_cast<std::uint8_t>(p);
    p += static_cast<int>(entries[i].first.size()) + 2;
  }
  r[1 + n] = static_cast<std::uint8_t>(p);
  putInt16(r, n + 2, ao);
  int at = n + 4;
  for (const auto& [key, ptr] : entries) {
    for (char c : key) r[at++] = static_cast<std::uint8_t>(c);
    putInt16(r, at, ptr);
    at += 2;
  }
  putInt16(r, at, lpt);
  putInt16(r, at + 2, upt);
  putInt16(r, at + 4, rpt);
  for (int i = at + 6; i < kNodeBytes; ++i) r[i] = ' ';
  return r;
}


}  // namespace newbpt::testing
