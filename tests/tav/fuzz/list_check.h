// The list check over a data file and an index together, and what a list it calls sound
// must give the list program: an index the engine opens without finding damage, whose walk
// over each index visits exactly the entries the check saw. The input is the data file's
// length as four bytes (least significant first), the data file, then the index file.
// True when every rule held; the sanitizers watch for the rest. Shared by the deterministic
// fuzz test and the libFuzzer entry.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless.h"
#include "support/temp_dir.h"
#include "tav/list/list_check.h"
#include "tav/newbpt/block_file.h"
#include "tav/newbpt/engine.h"
#include "tav/newbpt/index_check.h"

namespace tav::fuzz {

// The two files of one input.
struct ListFiles {
  std::string data;
  std::string index;
};

inline ListFiles splitListInput(const std::uint8_t* bytes, std::size_t size) {
  std::size_t dataLength = 0;
  for (std::size_t i = 0; i < 4 && i < size; ++i) dataLength |= std::size_t{bytes[i]} << (8 * i);
  const std::size_t start = std::min<std::size_t>(size, 4);
  dataLength = std::min(dataLength, size - start);
  const char* text = reinterpret_cast<const char*>(bytes);
  return {std::string(text + start, dataLength),
          std::string(text + start + dataLength, size - start - dataLength)};
}

inline std::string joinListInput(const std::string& data, const std::string& index) {
  std::string out(4, '\0');
  for (std::size_t i = 0; i < 4; ++i) out[i] = static_cast<char>((data.size() >> (8 * i)) & 0xFF);
  return out + data + index;
}

// Every line of the report as it can go to a terminal: printable ASCII only.
inline bool reportIsPlain(const std::string& report) {
  for (const char ch : report) {
    const auto c = static_cast<unsigned char>(ch);
    if (c != '\n' && (c < 32 || c > 126)) return false;
  }
  return !report.empty() && report.back() == '\n';
}

// The records the engine's walk of one index gives, in order; false when it finds damage or
// does not end within the file's bound.
inline bool engineWalk(newbpt::Engine& engine, int index, std::size_t bound,
                       std::vector<int>& records) {
  std::string file = "Contacts";
  auto call = [&](const char* op, int& locate) {
    std::string operation = op, key, ikey, nkey;
    int status = 0, record = 0;
    engine.AIN = index;
    engine.IDXCALL(file, operation, locate, status, key, record, ikey, nkey);
    return record;
  };
  int locate = 0;
  int record = call("F", locate);
  while (locate == 1) {
    if (records.size() > bound) return false;
    records.push_back(record);
    record = call("N", locate);
  }
  return !engine.damaged();
}

inline bool exerciseListCheck(const std::uint8_t* bytes, std::size_t size) {
  static const testsupport::TempDir dir;
  const ListFiles files = splitListInput(bytes, size);
  dir.write("Contacts.Dat", files.data);
  dir.write("CONTACTS.IDX", files.index);
  const testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm;
  std::ostringstream out;
  const int status = checkList("Contacts", out);
  const std::string report = out.str();
  if (status != 0 && status != 1) return false;
  if (!reportIsPlain(report)) return false;
  const bool saysSound = report.find("No problems found.\n") != std::string::npos;
  if (saysSound != (status == 0)) return false;
  std::vector<std::uint8_t> indexBytes(files.index.begin(), files.index.end());
  newbpt::MemoryBlockFile indexFile(indexBytes);
  const newbpt::IndexCheck checked = newbpt::checkIndex(indexFile);
  // The check's own walk hands the entries on instead of keeping them: the same entries in
  // the same order, the same problems and counts.
  std::array<std::vector<newbpt::CheckedEntry>, newbpt::kIndexCount + 1> handed;
  const newbpt::IndexCheck streamed = newbpt::checkIndex(
      indexFile, 0, [&](int i, const newbpt::CheckedEntry& e) { handed[static_cast<std::size_t>(i)].push_back(e); });
  if (streamed.problems != checked.problems || streamed.nodes != checked.nodes) return false;
  for (std::size_t i = 1; i <= newbpt::kIndexCount; ++i) {
    if (!streamed.entries[i].empty() || handed[i].size() != checked.entries[i].size() ||
        streamed.entryCount[i] != checked.entries[i].size()) {
      return false;
    }
    for (std::size_t k = 0; k < handed[i].size(); ++k) {
      if (handed[i][k].key != checked.entries[i][k].key || handed[i][k].node != checked.entries[i][k].node) {
        return false;
      }
    }
  }
  if (status != 0) return true;

  newbpt::Engine engine;
  engine.MULTKEY = 1;
  bool ok = true;
  const bool ended = hm.run([&] {
    std::string file = "Contacts", operation = "O", key, ikey, nkey;
    int locate = newbpt::kLocateOpen, status2 = 0, record = 0;
    engine.IDXCALL(file, operation, locate, status2, key, record, ikey, nkey);
    if (engine.damaged()) ok = false;
    for (int index = 1; index <= 4 && ok; ++index) {
      std::vector<int> walked;
      if (!engineWalk(engine, index, files.index.size() / 2 + 8, walked)) {
        ok = false;
        break;
      }
      std::vector<int> seen;
      for (const newbpt::CheckedEntry& e : checked.entries[static_cast<std::size_t>(index)]) {
        seen.push_back(e.pointer);
      }
      if (walked != seen) ok = false;
    }
  });
  return ok && ended;
}

}  // namespace tav::fuzz
