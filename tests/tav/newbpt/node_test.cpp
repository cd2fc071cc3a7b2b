// Node bytes: the examples of the index format, in-place insertion, validation and key order.
#include <gtest/gtest.h>

#include "index_harness.h"
#include "tav/newbpt/node.h"

namespace newbpt {
namespace {

using testing::nodeOf;

// Copies only the first count bytes, so a node's head can be compared as a list of small numbers;
// count must not exceed the record's size.
std::vector<int> bytesOf(const Record& r, int count) { return {r.begin(), r.begin() + count}; }

TEST(NodeBytes, EmptyNodeIsCountZeroPositionFiveThenZeros) {
  Record r;
  // The filler differs from zero and blank, so each zero found below was written by the call and
  // not left over.
  r.fill(0xEE);
  makeEmptyNode(r);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[1], 5);
  for (int i = 2; i < kNodeBytes; ++i) ASSERT_EQ(r[i], 0) << "position " << i + 1;
  EXPECT_EQ(r[255], 0xEE) << "position 256 is left as it was";
  const NodeView v(r);
  EXPECT_EQ(v.count(), 0);
  EXPECT_EQ(v.ao(), 0);
  EXPECT_EQ(v.lpt(), 0);
  EXPECT_EQ(v.upt(), 0);
  EXPECT_EQ(v.rpt(), 0);
  // An AO of zero reads as a leaf.
  EXPECT_TRUE(v.isLeaf());
}

TEST(NodeBytes, NewRootHas126ZerosThenBlanks) {
  Record r{};
  makeNewRoot(r);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[1], 5);
  for (int i = 2; i < 128; ++i) ASSERT_EQ(r[i], 0) << "position " << i + 1;
  for (int i = 128; i < kNodeBytes; ++i) ASSERT_EQ(r[i], ' ') << "position " << i + 1;
}

TEST(NodeBytes, RootMadeForOneKeyWithTwoChildren) {
  // 1, 6, k + 8, L, the k bytes of K, R, then three zero pointers.
  Record r{};
  makeEmptyNode(r);
  ASSERT_TRUE(insertEntry(r, 1, "SMITH", 0x0203));
  setAo(r, 0x0405);
  // The count is 1 and P(1) = 1 + 5 = 6. P(2) = 6 + 5 + 2 = 13, where the neighbour pointers
  // start. Pointers are stored low byte first, so 0x0405 becomes 5, 4.
  const std::vector<int> expected = {1, 6, 13, 5, 4, 'S', 'M', 'I', 'T', 'H', 3, 2, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(bytesOf(r, 18), expected);
  // The whole record must match, so the insertion also turns the zeros behind the neighbour
  // pointers into blanks, up to position 255.
  EXPECT_EQ(r, nodeOf({{"SMITH", 0x0203}}, 0x0405, 0, 0, 0));
  EXPECT_EQ(NodeView(r).lastUsed(), 18);
}

TEST(NodeBytes, InPlaceInsertionShiftsPositionsAndEntries) {
  Record r{};
  makeEmptyNode(r);
  ASSERT_TRUE(insertEntry(r, 1, "B", 2));
  // Setting the neighbours between insertions shows that later entries push these pointers along
  // unchanged.
  setNeighbours(r, 7, 8, 9);
  ASSERT_TRUE(insertEntry(r, 1, "A", 1));   // before
  ASSERT_TRUE(insertEntry(r, 3, "CC", 3));  // after the last
  EXPECT_EQ(r, nodeOf({{"A", 1}, {"B", 2}, {"CC", 3}}, 0, 7, 8, 9));
  const NodeView v(r);
  EXPECT_EQ(v.key(2), "B");
  EXPECT_EQ(v.ptrBefore(2), 1);
  EXPECT_EQ(v.ptrAfter(2), 2);
  // Index 0 stands for the place before the first key: its key is empty and its pointer is AO.
  EXPECT_EQ(v.key(0), "");
  EXPECT_EQ(v.ptrAfter(0), 0);
}

TEST(NodeBytes, InsertionRefusesToReachPastPosition255) {
  Record r{};
  makeEmptyNode(r);
  // An entry costs its key plus three bytes, two for the pointer and one for its position. From 10
  // used bytes, two of these give 10 + 122 + 122 = 254, so even an empty key would end at 257.
  const std::string big(119, 'X');
  ASSERT_TRUE(insertEntry(r, 1, big, 1));
  ASSERT_TRUE(insertEntry(r, 2, big, 2));
  ASSERT_EQ(NodeView(r).lastUsed(), 254);
  const Record before = r;
  EXPECT_FALSE(insertEntry(r, 3, "", 3));
  // A refused insertion must leave the node untouched, since the caller still needs its old
  // contents to split it.
  EXPECT_EQ(r, before);
}

TEST(NodeBytes, RemovingTheOnlyKeyKeepsThePointers) {
  Record r = nodeOf({{"A", 1}}, -1, 4, 5, 6);
  removeEntry(r, 1);
  // AO stays -1 and the neighbours move up to position 5. The two bytes after them are zero here,
  // while removing one of several keys leaves blanks there.
  const std::vector<int> expected = {0, 5, 0xFF, 0xFF, 4, 0, 5, 0, 6, 0, 0, 0};
  EXPECT_EQ(bytesOf(r, 12), expected);
  Record two = nodeOf({{"A", 1}, {"B", 2}, {"C", 3}}, -1, 4, 5, 6);
  removeEntry(two, 2);
  EXPECT_EQ(two, nodeOf({{"A", 1}, {"C", 3}}, -1, 4, 5, 6));
}

TEST(NodeBytes, SplitSendsTheLastEntryStartingAtOrBefore128Right) {
  // Sixteen entries of 12 bytes: P(i) = 21 + 12 (i - 1), so P(9) = 117 and P(10) = 129.
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 1; i <= 16; ++i) {
    entries.emplace_back("KEY" + std::string(6, static_cast<char>('A' + i)) + "!", i);
  }
  const Record full = nodeOf(entries, -1, 40, 41, 42);
  ASSERT_EQ(full[9], 117);
  ASSERT_EQ(full[10], 129);
  EXPECT_FALSE(entryFits(full, 10));

  const std::string high = "KEYZZZZZZZ";
  Split s;
  // The halves are to be nodes 30 and 31, so the left one's RPT becomes 31 and the right one's LPT
  // 30. The outer neighbours 40 and 42 stay, and both halves keep UPT 41.
  ASSERT_TRUE(splitNode(full, 30, 31, high, 99, s));
  std::vector<std::pair<std::string, int>> left(entries.begin(), entries.begin() + 8);
  std::vector<std::pair<std::string, int>> right(entries.begin() + 8, entries.end());
  right.emplace_back(high, 99);
  Record expectedLeft = nodeOf(left, -1, 40, 41, 31);
  expectedLeft[255] = full[255];
  EXPECT_EQ(s.left, expectedLeft);
  EXPECT_EQ(s.right, nodeOf(right, -1, 30, 41, 42));

  // A new key below the right half's first key goes left, in its place.
  const std::string low = "KEYAAAAAAA";
  ASSERT_TRUE(splitNode(full, 30, 31, low, 98, s));
  // The same input is split again, so the right half loses the earlier high key and holds just
  // entries 9 to 16.
  left.insert(left.begin(), {low, 98});
  right.pop_back();
  EXPECT_EQ(s.left, nodeOf(left, -1, 40, 41, 31));
  EXPECT_EQ(s.right, nodeOf(right, -1, 30, 41, 42));
}

TEST(NodeBytes, SplitOfAnInternalNodeKeepsItsLeftmostPointerInBothHalves) {
  std::vector<std::pair<std::string, int>> entries;
  for (int i = 1; i <= 16; ++i) {
    entries.emplace_back("SEP" + std::string(6, static_cast<char>('A' + i)) + "!", 100 + i);
  }
  Split s;
  ASSERT_TRUE(splitNode(nodeOf(entries, 77, 0, 0, 0), 5, 6, "SEPZZZZZZZ", 200, s));
  EXPECT_EQ(NodeView(s.left).ao(), 77);
  EXPECT_EQ(NodeView(s.right).ao(), 77);
  // The ninth key stays in the right half as its first entry; it is not taken out to serve as a
  // separator.
  EXPECT_EQ(NodeView(s.right).key(1), entries[8].first);
}

TEST(NodeSearch, BinarySearchPositionsAndChildren) {
  // Internal node: AO 10; keys B, D, F with children 11, 12, 13.
  const Record r = nodeOf({{"B", 11}, {"D", 12}, {"F", 13}}, 10, 0, 0, 0);
  struct Case {
    const char* key;
    bool located;
    int ikn;
    int child;
  };
  // IKN is the first key not below the probe, or count + 1 if there is none. An exact match takes
  // the pointer after that key, otherwise the one before it: "C" gives IKN 2 and child 11, "D"
  // gives IKN 2 and child 12.
  for (const Case& c : {Case{"A", false, 1, 10}, Case{"B", true, 1, 11}, Case{"C", false, 2, 11},
                        Case{"D", true, 2, 12}, Case{"E", false, 3, 12}, Case{"F", true, 3, 13},
                        Case{"G", false, 4, 13}, Case{"", false, 1, 10}}) {
    const NodeSearch s = searchNode(r, c.key);
    EXPECT_EQ(s.located, c.located) << c.key;
    EXPECT_EQ(s.ikn, c.ikn) << c.key;
    EXPECT_EQ(s.child, c.child) << c.key;
  }
  // An equal key is passed over, so the position is one past the match, unlike the IKN of a
  // search.
  EXPECT_EQ(insertPosition(r, "D"), 3);
  EXPECT_EQ(insertPosition(r, "C"), 2);
  Record empty{};
  makeEmptyNode(empty);
  EXPECT_EQ(searchNode(empty, "X").ikn, 1);
}

TEST(NodeValidation, AcceptsSoundNodesAndNamesTheFault) {
  EXPECT_FALSE(nodeProblem(nodeOf({{"A", 1}, {"B", 2}}, -1, 0, 0, 0)));
  Record empty{};
  makeEmptyNode(empty);
  EXPECT_FALSE(nodeProblem(empty));

  struct Case {
    const char* what;
    std::vector<std::uint8_t> head;
    const char* problem;
  };
  // P(1) must be count + 5, computed without wrapping to a byte: 255 + 5 = 260 would otherwise
  // pass as 4. Each later position must leave at least two bytes for the pointer, so 6 then 7
  // fails.
  const Case cases[] = {
      {"zeros", {0, 0}, "does not match first position"},
      {"count beyond positions", {3, 6}, "does not match first position"},
      {"count 255", {255, 4}, "does not match first position"},
      {"positions descending", {2, 7, 20, 10}, "out of order"},
      {"key shorter than its pointer", {1, 6, 7}, "out of order"},
      {"end beyond the node", {1, 6, 251}, "outside the node"},
  };
  for (const Case& c : cases) {
    Record r{};
    std::copy(c.head.begin(), c.head.end(), r.begin());
    const auto p = nodeProblem(r);
    ASSERT_TRUE(p) << c.what;
    EXPECT_NE(p->find(c.problem), std::string::npos) << c.what << ": " << *p;
  }
  Record last{};
  // 250 is the highest end position allowed, as six pointer bytes then fill 250 to 255; 251 would
  // need byte 256.
  std::copy_n(std::vector<std::uint8_t>{1, 6, 250}.begin(), 3, last.begin());
  EXPECT_FALSE(nodeProblem(last)) << "neighbour pointers end at position 255";
}

TEST(KeyOrder, BytesCompareUnsignedAndPrefixesFirst) {
  EXPECT_LT(compareKeys("A", "AB"), 0);
  EXPECT_GT(compareKeys("AB", "A"), 0);
  EXPECT_EQ(compareKeys("AB", "AB"), 0);
  EXPECT_LT(compareKeys("", std::string(1, '\0')), 0);
  // As a signed char, 0x80 would be negative and sort before "Z".
  EXPECT_GT(compareKeys("\x80", "Z"), 0);
  // The explicit length keeps the bytes after the embedded zero; plain literals would both end at
  // "A" and compare equal.
  EXPECT_LT(compareKeys(std::string("A\0\x07", 3), std::string("A\0\x08", 3)), 0);
}

}  // namespace
}  // namespace newbpt
