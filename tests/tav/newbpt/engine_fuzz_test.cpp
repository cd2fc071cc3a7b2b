// A deterministic fuzz run: a sound index file mutated in memory (bytes, node positions,
// pointers, header fields, cut lengths, records copied over others), each result driven
// through the whole open-walk path. Nothing may crash (the sanitizers watch), and every walk
// must end by itself.
#include <gtest/gtest.h>

#include <random>

#include "fuzz/open_walk.h"
#include "index_harness.h"

namespace newbpt {
namespace {

std::vector<std::uint8_t> soundList() {
  testing::IndexHarness h;
  h.fillList(60, 37, "COMPANY NUMBER ", 20);
  EXPECT_TRUE(h.check().problems.empty());
  return h.bytes();
}

class Mutator {
 public:
  explicit Mutator(unsigned seed) : rng_(seed) {}
  int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  void mutate(std::vector<std::uint8_t>& b) {
    const int nodes = static_cast<int>(b.size() / kRecordSize);
    const int changes = 1 + below(4);
    for (int c = 0; c < changes && !b.empty(); ++c) {
      const std::size_t node = static_cast<std::size_t>(1 + below(nodes - 1)) * kRecordSize;
      switch (below(6)) {
        case 0:  // any byte
          b[below(static_cast<int>(b.size()))] = static_cast<std::uint8_t>(below(256));
          break;
        case 1:  // the count or a position byte of a node
          if (node + 12 <= b.size()) b[node + below(12)] = static_cast<std::uint8_t>(below(256));
          break;
        case 2: {  // a pointer of a node: AO or a neighbour, to some node number
          if (node + kRecordSize > b.size()) break;
          const int n = b[node];
          const int end = b[node + std::min(n + 1, 254)];
          const int offsets[] = {n + 2, end - 1, end + 1, end + 3};
          const int at = offsets[below(4)];
          if (at >= 0 && at + 1 < kNodeBytes) {
            const int value = below(nodes + 3) - 1;
            b[node + at] = static_cast<std::uint8_t>(value & 0xFF);
            b[node + at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
          }
          break;
        }
        case 3: {  // a header field: next node, free list, a root
          const int at = 18 + 2 * below(7);
          const int value = below(nodes + 3) - 1;
          b[at] = static_cast<std::uint8_t>(value & 0xFF);
          b[at + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
          break;
        }
        case 4:  // cut the file
          b.resize(static_cast<std::size_t>(below(static_cast<int>(b.size()))));
          break;
        default: {  // one record over another
          const std::size_t from = static_cast<std::size_t>(1 + below(nodes - 1)) * kRecordSize;
          if (from + kRecordSize <= b.size() && node + kRecordSize <= b.size()) {
            std::copy_n(b.begin() + static_cast<std::ptrdiff_t>(from), kRecordSize,
                        b.begin() + static_cast<std::ptrdiff_t>(node));
          }
          break;
        }
      }
    }
  }

 private:
  std::mt19937 rng_;
};

TEST(EngineFuzz, MutatedIndexFilesNeverCrashOrHang) {
  const std::vector<std::uint8_t> sound = soundList();
  ASSERT_GT(sound.size(), 20u * kRecordSize);
  ASSERT_TRUE(fuzz::exerciseIndexBytes(sound.data(), sound.size()));
  Mutator m(1989);
  for (int run = 0; run < 600; ++run) {
    std::vector<std::uint8_t> b = sound;
    m.mutate(b);
    ASSERT_TRUE(fuzz::exerciseIndexBytes(b.data(), b.size())) << "run " << run;
  }
}

TEST(EngineFuzz, RandomBytesNeverCrash) {
  Mutator m(7);
  for (int run = 0; run < 200; ++run) {
    std::vector<std::uint8_t> b(static_cast<std::size_t>(m.below(6 * kRecordSize)));
    for (auto& x : b) x = static_cast<std::uint8_t>(m.below(256));
    // Half of them with the identification words, so they are taken as an index.
    if (b.size() > 114 && run % 2 == 0) {
      const std::uint8_t ids[] = {0xD6, 0xD7, 0xA8, 0xC9, 0xF2, 0xC5};
      std::copy(std::begin(ids), std::end(ids), b.begin() + 108);
      b[18] = static_cast<std::uint8_t>(m.below(8));
      b[19] = 0;
    }
    ASSERT_TRUE(fuzz::exerciseIndexBytes(b.data(), b.size())) << "run " << run;
  }
}

}  // namespace
}  // namespace newbpt
