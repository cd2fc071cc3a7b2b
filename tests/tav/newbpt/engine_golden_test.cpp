// The index files the engine writes, held to byte-for-byte copies kept in data/: a fixed
// sequence of calls (inserts, deletes, look-ups, walks, closes and re-opens, on all five
// indexes) over a memory disk. After every call the records written during it are folded
// into a digest, so a change in what reaches the file, or when, names the first call that
// differs; the whole file at the end is compared as well.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "index_harness.h"

namespace newbpt {
namespace {

const std::filesystem::path kData = std::filesystem::path(__FILE__).parent_path() / "data";

// A generator of our own: the standard distributions may differ between libraries, and the
// sequence must not.
class Lcg {
 public:
  explicit Lcg(std::uint32_t seed) : s_(seed) {}
  int below(int n) {
    s_ = s_ * 1664525u + 1013904223u;
    return static_cast<int>((s_ >> 8) % static_cast<std::uint32_t>(n));
  }

 private:
  std::uint32_t s_;
};

std::string randomText(Lcg& g) {
  const bool shortKey = g.below(2) == 0;
  const int length = shortKey ? g.below(6) : g.below(43);
  std::string s;
  for (int i = 0; i < length; ++i) s += static_cast<char>('A' + g.below(shortKey ? 3 : 26));
  return s;
}

// Notes the record numbers written, over the memory file it wraps.
class LoggingFile final : public BlockFile {
 public:
  LoggingFile(std::vector<std::uint8_t>& bytes, std::set<int>& written)
      : file_(bytes), written_(written) {}
  std::uint64_t length() const override { return file_.length(); }
  void readRecord(int number, Record& out) override { file_.readRecord(number, out); }
  void writeRecord(int number, const Record& in) override {
    written_.insert(number);
    file_.writeRecord(number, in);
  }
  void close() override { file_.close(); }

 private:
  MemoryBlockFile file_;
  std::set<int>& written_;
};

std::uint64_t fnv(std::uint64_t h, std::uint8_t byte) { return (h ^ byte) * 1099511628211ull; }

struct SequenceRun {
  std::vector<std::string> digests;  // one line per call: the call and its written records
  std::vector<std::uint8_t> file;
};

SequenceRun runSequence() {
  MemoryDisk disk;
  std::set<int> written;
  Engine engine([&](const std::string& name) -> std::unique_ptr<BlockFile> {
    return std::make_unique<LoggingFile>(disk.bytes(name), written);
  });
  engine.MULTKEY = 1;
  std::map<int, std::vector<std::pair<std::string, int>>> present;  // per index, to delete
  SequenceRun run;
  Lcg g(1989);
  auto call = [&](const std::string& op, int index, const std::string& key, int record) {
    std::string file = "golden", operation = op, ikey = key, nkey = key, k;
    int locate = 0, status = 0, rec = record;
    engine.AIN = index;
    written.clear();
    engine.IDXCALL(file, operation, locate, status, k, rec, ikey, nkey);
    std::uint64_t h = 14695981039346656037ull;
    const std::vector<std::uint8_t>& bytes = disk.bytes("GOLDEN.IDX");
    for (const int n : written) {
      for (int b = 0; b < 4; ++b) h = fnv(h, static_cast<std::uint8_t>(n >> (8 * b)));
      const auto at = static_cast<std::size_t>(n - 1) * kRecordSize;
      for (std::size_t i = at; i < at + kRecordSize && i < bytes.size(); ++i) h = fnv(h, bytes[i]);
    }
    std::ostringstream line;
    line << op << index << " L" << locate << " S" << status << " R" << rec << " W"
         << written.size() << " " << std::hex << h;
    run.digests.push_back(line.str());
  };

  call("O", 1, "", 0);
  for (int i = 1; i <= kIndexCount; ++i) call("I", i, "--999", 0);
  for (int step = 0; step < 6000; ++step) {
    const int index = 1 + g.below(kIndexCount);
    auto& keys = present[index];
    const int what = g.below(100);
    if (what < 60 || keys.size() < 2) {
      const std::string text = randomText(g);
      const int record = 1 + g.below(32767);
      call("I", index, text, record);
      keys.emplace_back(text, record);
    } else if (what < 75) {
      const auto at = static_cast<std::size_t>(g.below(static_cast<int>(keys.size())));
      call("D", index, keys[at].first, keys[at].second);
      keys.erase(keys.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (what < 90) {
      call("G", index, randomText(g), g.below(3) == 0 ? 0 : g.below(32767));
      for (int n = g.below(4); n > 0; --n) call("N", index, "", 0);
    } else if (what < 97) {
      call("F", index, "", 0);
      for (int n = g.below(40); n > 0; --n) call("N", index, "", 0);
    } else if (what < 99) {
      call("I", index, std::string(70, 'X'), 5);  // too long: nothing written
    } else {
      call("C", 1, "", 0);
      call("O", 1, "", 0);
    }
  }
  call("C", 1, "", 0);
  run.file = disk.bytes("GOLDEN.IDX");
  return run;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> readLines(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(EngineGolden, WritesTheSameBytesAfterEveryCall) {
  const SequenceRun run = runSequence();
  const auto digestFile = kData / "golden_calls.txt";
  const auto indexFile = kData / "golden.idx";
  if (!std::filesystem::exists(digestFile) || !std::filesystem::exists(indexFile)) {
    // A first run records what the engine writes; the copies are then kept with the tests.
    std::filesystem::create_directories(kData);
    std::ofstream d(digestFile);
    for (const std::string& line : run.digests) d << line << '\n';
    std::ofstream(indexFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(run.file.data()),
               static_cast<std::streamsize>(run.file.size()));
    FAIL() << "recorded " << digestFile << " and " << indexFile;
  }
  const std::vector<std::string> expected = readLines(digestFile);
  ASSERT_EQ(run.digests.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_EQ(run.digests[i], expected[i]) << "call " << i;
  }
  EXPECT_TRUE(run.file == readBytes(indexFile)) << "the index file differs";
}

}  // namespace
}  // namespace newbpt
