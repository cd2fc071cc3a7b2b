// Thousands of random inserts and deletes on all five indexes, each step checked against a
// sorted model (the walk, "G" for random and present keys) and by the index checker; then the
// file is closed, reopened and walked again.
#include <gtest/gtest.h>

#include <map>
#include <random>

#include "index_harness.h"

namespace newbpt {
namespace {

using testing::CallResult;
using testing::Entries;
using testing::IndexHarness;

// Stored key (text and record bytes) to record, as the engine orders them.
using Model = std::map<std::string, int>;

std::string stored(const std::string& text, int record) { return text + recordKeyBytes(record); }

std::string textOf(const std::string& storedKey) {
  return storedKey.substr(0, storedKey.size() - 2);
}

Entries entriesOf(const Model& m) {
  Entries out;
  for (const auto& [k, r] : m) out.emplace_back(textOf(k), r);
  return out;
}

// What "G" must give, worked out from the node bytes: the leaf a descent reaches decides
// whether the answer comes from it, from a later leaf, or from the end of the index.
CallResult expectedGet(IndexHarness& h, int index, const std::string& probe, const Model& m) {
  Record r = h.record(h.root(index));
  for (int level = 0; level < kMaxLevels && !NodeView(r).isLeaf(); ++level) {
    r = h.record(searchNode(r, probe).child);
  }
  const NodeView v(r);
  if (v.count() == 0) return {0, 0, "", 0};
  const NodeSearch s = searchNode(r, probe);
  if (s.ikn <= v.count()) {
    return {s.located ? 1 : 0, 0, textOf(std::string(v.key(s.ikn))), v.ptrAfter(s.ikn)};
  }
  const auto it = m.lower_bound(probe);
  if (it != m.end()) return {1, 0, textOf(it->first), it->second};
  if (v.rpt() == 0) return {0, 0, textOf(m.rbegin()->first), m.rbegin()->second};
  return {0, 0, "", 0};  // the last leaf is empty
}

class RandomKeys {
 public:
  explicit RandomKeys(unsigned seed) : rng_(seed) {}
  int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  // Upper-case keys of 0-42 characters: half short over a small alphabet (many shared
  // prefixes and equal texts), half long over all letters.
  std::string text() {
    const bool shortKey = below(2) == 0;
    const int length = shortKey ? below(6) : below(43);
    std::string s;
    for (int i = 0; i < length; ++i) {
      s += static_cast<char>('A' + (shortKey ? below(3) : below(26)));
    }
    if (!s.empty() && below(8) == 0) s[below(static_cast<int>(s.size()))] = ' ';
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  int record() { return 1 + below(32767); }

 private:
  std::mt19937 rng_;
};

// The checker finds nothing wrong, and as many entries as the model holds (in one index, or
// in all five).
void expectSound(IndexHarness& h, const std::array<Model, kIndexCount + 1>& models, int only = 0) {
  const IndexCheck c = h.check(only);
  ASSERT_TRUE(c.problems.empty()) << c.problems.front();
  for (int i = 1; i <= kIndexCount; ++i) {
    if (only == 0 || i == only) {
      ASSERT_EQ(c.entries[i].size(), models[i].size()) << "index " << i;
    }
  }
}

TEST(EngineRandom, InsertsAndDeletesMatchASortedModel) {
  IndexHarness h;
  h.create();
  std::array<Model, kIndexCount + 1> models;
  for (int i = 1; i <= kIndexCount; ++i) models[i][stored("--999", 0)] = 0;
  RandomKeys rnd(20240611);

  constexpr int kSteps = 3000;
  int splitsSeen = 0;
  for (int step = 0; step < kSteps; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    const int index = 1 + rnd.below(kIndexCount);
    Model& m = models[index];
    const int nodesBefore = h.nextNode();
    if (m.size() < 2 || rnd.below(10) < 6) {
      std::string text = rnd.text();
      int record = rnd.record();
      if (rnd.below(10) < 3) text = textOf(std::next(m.begin(), rnd.below(int(m.size())))->first);
      const bool present = m.count(stored(text, record)) != 0;
      const CallResult r = h.call("I", index, text, record);
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(r.locate, present ? 1 : 0);
      m[stored(text, record)] = record;
    } else {
      std::string key;
      if (rnd.below(10) < 8) {
        key = std::next(m.begin(), 1 + rnd.below(int(m.size()) - 1))->first;  // not "--999"
      } else {
        key = stored(rnd.text(), rnd.record());
      }
      const bool present = m.erase(key) != 0;
      const auto v = static_cast<std::uint16_t>(
          (static_cast<unsigned char>(key[key.size() - 2]) << 8) |
          static_cast<unsigned char>(key.back()));
      const CallResult r = h.call("D", index, textOf(key), static_cast<std::int16_t>(v));
      ASSERT_EQ(r.status, 0);
      ASSERT_EQ(r.locate, present ? 1 : 0);
    }
    if (h.nextNode() > nodesBefore) ++splitsSeen;

    ASSERT_EQ(h.walk(index), entriesOf(m));
    for (int probe = 0; probe < 3; ++probe) {
      std::string text = rnd.text();
      int record = rnd.below(3) == 0 ? 0 : rnd.record();
      if (probe == 0) {  // a present key, exactly
        const auto it = std::next(m.begin(), rnd.below(int(m.size())));
        text = textOf(it->first);
        record = it->second;
      }
      const CallResult expected = expectedGet(h, index, stored(text, record), m);
      const CallResult got = h.call("G", index, text, record);
      ASSERT_EQ(got.key, expected.key) << "G " << text << "/" << record;
      ASSERT_EQ(got.record, expected.record) << "G " << text << "/" << record;
      ASSERT_EQ(got.locate, expected.locate) << "G " << text << "/" << record;
      if (probe == 0) {
        ASSERT_EQ(got.locate, 1);
      }
    }
    expectSound(h, models, index);
    if (HasFatalFailure()) return;
  }
  EXPECT_GT(splitsSeen, 80) << "the run must split leaves and internal nodes";
  expectSound(h, models);
  const IndexCheck c = h.check();
  for (int i = 1; i <= kIndexCount; ++i) EXPECT_GE(c.depth[i], 3) << "index " << i;

  h.close();
  h.open();
  for (int i = 1; i <= kIndexCount; ++i) EXPECT_EQ(h.walk(i), entriesOf(models[i])) << i;
  expectSound(h, models);
}

}  // namespace
}  // namespace newbpt
