// The whole open-walk path of the index engine over arbitrary bytes: the checker over the
// file as given, the open, a walk of every index, "G", "I", "D" and a second walk, then the
// checker again. Shared by the randomized test and the libFuzzer entry.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tav/newbpt/block_file.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_check.h"

namespace newbpt::fuzz {

// False when a walk returned more entries than a file of that size can hold: the engine must
// end every walk over a damaged chain by itself.
inline bool exerciseIndexBytes(const std::uint8_t* data, std::size_t size) {
  MemoryDisk disk;
  std::vector<std::uint8_t>& bytes = disk.bytes("FUZZ.IDX");
  bytes.assign(data, data + size);
  {
    MemoryBlockFile asGiven(bytes);
    (void)checkIndex(asGiven);
  }
  Engine engine(disk.opener());
  engine.MULTKEY = 1;
  std::string file = "fuzz";
  auto call = [&](const char* op, int index, const std::string& key, int record, int& locate,
                  std::string& found) {
    std::string operation = op, ikey = key, nkey = key;
    int status = 0;
    engine.AIN = index;
    engine.IDXCALL(file, operation, locate, status, found, record, ikey, nkey);
    return record;
  };
  auto walk = [&](int index) {
    const std::size_t bound = (bytes.size() / kRecordSize + 2) * kRecordSize;
    int locate = 0;
    std::string key;
    call("F", index, "", 0, locate, key);
    for (std::size_t n = 0; locate == 1; ++n) {
      if (n > bound) return false;
      call("N", index, "", 0, locate, key);
    }
    return true;
  };

  int locate = 999;
  std::string found;
  call("O", 1, "", 0, locate, found);
  for (int index = 1; index <= kIndexCount; ++index) {
    if (!walk(index)) return false;
    for (const char* probe : {"", "M", "ZZZZ"}) {
      locate = 0;
      call("G", index, probe, 0, locate, found);
    }
    locate = 0;
    const int record = call("F", index, "", 0, locate, found);
    locate = 0;
    call("D", index, found, record, locate, found);
    locate = 0;
    call("I", index, "FUZZ", 7, locate, found);
    locate = 0;
    call("I", index, std::string(40, 'Q'), 8, locate, found);
    locate = 0;
    call("D", index, "FUZZ", 7, locate, found);
    if (!walk(index)) return false;
  }
  locate = -999;
  call("C", 1, "", 0, locate, found);
  MemoryBlockFile after(bytes);
  (void)checkIndex(after);
  return true;
}

}  // namespace newbpt::fuzz
