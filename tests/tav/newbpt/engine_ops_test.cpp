// The engine's operations as the name list uses them: the header of a new file, the start
// entries, "G", "F", "N" at the edges, "I" and "D", splits byte by byte, the call conventions
// and the two guards.
#include <gtest/gtest.h>

#include "platform/error_trap.h"
#include "support/headless.h"
#include "index_harness.h"

namespace newbpt {
namespace {

using testing::CallResult;
using testing::Entries;
using testing::IndexHarness;
using testing::nodeOf;
using KeyList = std::vector<std::pair<std::string, int>>;

std::string text(const Record& r, int offset, int length) {
  return {reinterpret_cast<const char*>(r.data()) + offset, static_cast<std::size_t>(length)};
}

// Ten-byte keys in ascending order: KEY0000001, KEY0000002, ...
std::string tenByteKey(int i) {
  std::string digits = std::to_string(i);
  return "KEY" + std::string(7 - digits.size(), '0') + digits;
}

class EngineOps : public ::testing::Test {
 protected:
  testsupport::HeadlessMachine machine;  // the clock: 12-31-1989 10:30:00
  IndexHarness idx;
};

TEST_F(EngineOps, NewFileHeaderByteForByte) {
  EXPECT_EQ(idx.open().status, 0);
  ASSERT_EQ(idx.bytes().size(), 256u);
  const Record h = idx.record(1);
  EXPECT_EQ(text(h, 0, 10), "12-31-1989");
  EXPECT_EQ(text(h, 10, 8), "10:30:00");
  EXPECT_EQ(getInt16(h, 18), 2);
  EXPECT_EQ(getInt16(h, 20), 0);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(idx.root(i), 0);
  const std::vector<int> ids(h.begin() + 108, h.begin() + 114);
  EXPECT_EQ(ids, (std::vector<int>{0xD6, 0xD7, 0xA8, 0xC9, 0xF2, 0xC5}));
  EXPECT_EQ(text(h, 114, 10), "12-31-1989");
  for (int i : {22, 23, 24, 25, 26, 27, 38, 107, 124, 255}) EXPECT_EQ(h[i], 0) << i;

  // Every open rewrites the date and time of the last open, never the creation date.
  idx.close();
  machine.clock().set({1990, 2, 3, 4, 5, 6});
  idx.open();
  EXPECT_EQ(text(idx.record(1), 0, 18), "02-03-199004:05:06");
  EXPECT_EQ(text(idx.record(1), 114, 10), "12-31-1989");
}

TEST_F(EngineOps, FileWithoutTheIdentificationWordsBecomesAnEmptyIndex) {
  for (int damaged = 0; damaged < 5; ++damaged) {
    SCOPED_TRACE(damaged);
    IndexHarness h;
    machine.clock().set({1989, 12, 31, 10, 30, 0});
    h.create();
    h.close();
    if (damaged < 3) {
      h.bytes()[108 + 2 * damaged] ^= 1;  // one word wrong
    } else if (damaged == 3) {
      h.bytes().clear();  // a zero-length file
    } else {
      h.bytes().assign(1000, 'x');  // a file of another kind
    }
    machine.clock().set({1991, 7, 8, 9, 10, 11});
    EXPECT_EQ(h.open().status, 0);
    EXPECT_EQ(h.nextNode(), 2);
    EXPECT_EQ(getInt16(h.record(1), header::kFreeHead), 0);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(h.root(i), 0);
    EXPECT_EQ(text(h.record(1), 114, 10), "07-08-1991");
    EXPECT_EQ(h.call("F", 1).locate, 0);
  }
}

TEST_F(EngineOps, StartEntriesTakeNodesTwoToSixAsFirstRoots) {
  idx.create();
  for (int i = 1; i <= 5; ++i) {
    EXPECT_EQ(idx.root(i), i + 1);
    // A first root: AO 0; the key "--999" with the record bytes 00 00 and record 0.
    EXPECT_EQ(idx.record(i + 1), nodeOf({{"--999" + recordKeyBytes(0), 0}}, 0, 0, 0, 0));
    EXPECT_EQ(idx.walk(i), (Entries{{"--999", 0}}));
  }
  EXPECT_EQ(idx.nextNode(), 7);
  EXPECT_EQ(idx.bytes().size(), 6u * 256);
}

TEST_F(EngineOps, StartEntrySortsAfterBlanksAndPunctuationAndBeforeDigitsAndLetters) {
  idx.create();
  for (const char* k : {"ADAMS", "0815", " LEADING", "!BANG", ",COMMA", "+PLUS", "-", "--999X"}) {
    idx.call("I", 1, k, 7);
  }
  const Entries expected = {{" LEADING", 7}, {"!BANG", 7}, {"+PLUS", 7}, {",COMMA", 7}, {"-", 7},
                            {"--999", 0},    {"--999X", 7}, {"0815", 7}, {"ADAMS", 7}};
  EXPECT_EQ(idx.walk(1), expected);
}

TEST_F(EngineOps, GetFindsTheFirstKeyNotLess) {
  idx.create();
  idx.call("I", 1, "SMITH", 9);
  idx.call("I", 1, "SMITH", 7);
  idx.call("I", 1, "SMYTHE", 8);
  idx.call("I", 1, "JONES", 10);

  struct Case {
    const char* key;
    int record;
    const char* found;
    int foundRecord;
    int locate;
  };
  for (const Case& c : {Case{"SMITH", 0, "SMITH", 7, 0}, Case{"SMITH", 9, "SMITH", 9, 1},
                        Case{"SMITH", 8, "SMITH", 9, 0}, Case{"", 0, "--999", 0, 0},
                        Case{"A", 0, "JONES", 10, 0}, Case{"SMY", 0, "SMYTHE", 8, 0}}) {
    const CallResult r = idx.call("G", 1, c.key, c.record);
    EXPECT_EQ(r.key, c.found) << c.key << "/" << c.record;
    EXPECT_EQ(r.record, c.foundRecord) << c.key << "/" << c.record;
    EXPECT_EQ(r.locate, c.locate) << c.key << "/" << c.record;
    EXPECT_EQ(r.status, 0);
  }
  // Past the last key: the last entry, not located; "N" there gives it again, not located.
  CallResult r = idx.call("G", 1, "ZZZ", 0);
  EXPECT_EQ(r.key, "SMYTHE");
  EXPECT_EQ(r.record, 8);
  EXPECT_EQ(r.locate, 0);
  r = idx.call("N", 1);
  EXPECT_EQ(r.key, "SMYTHE");
  EXPECT_EQ(r.locate, 0);
  // "N" goes on from a "G".
  idx.call("G", 1, "SMITH", 0);
  r = idx.call("N", 1);
  EXPECT_EQ(r.key, "SMITH");
  EXPECT_EQ(r.record, 9);
  EXPECT_EQ(r.locate, 1);
}

TEST_F(EngineOps, FirstOnAnIndexWithoutATreeLeavesKeyAndRecordAsTheyWere) {
  idx.open();
  const std::size_t size = idx.bytes().size();
  const CallResult r = idx.call("F", 5, "", 42, 0, "OLDKEY");
  EXPECT_EQ(r.locate, 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.key, "OLDKEY");
  EXPECT_EQ(r.record, 42);
  EXPECT_EQ(idx.bytes().size(), size) << "nothing written";
  EXPECT_EQ(idx.call("N", 5).locate, 0);
  // "G" makes the empty root first, and finds nothing in it.
  const CallResult g = idx.call("G", 5, "X", 0, 0, "OLDKEY");
  EXPECT_EQ(g.locate, 0);
  EXPECT_EQ(g.key, "");
  EXPECT_EQ(idx.root(5), 2);
  Record root{};
  makeNewRoot(root);
  EXPECT_EQ(idx.record(2), root);
}

TEST_F(EngineOps, InsertingAPresentKeyChangesNothing) {
  idx.create();
  EXPECT_EQ(idx.call("I", 2, "ACME", 12).locate, 0);
  const std::vector<std::uint8_t> before = idx.bytes();
  EXPECT_EQ(idx.call("I", 2, "ACME", 12).locate, 1);
  EXPECT_EQ(idx.bytes(), before);
  EXPECT_EQ(idx.call("I", 2, "ACME", 13).locate, 0) << "another record is another key";
  EXPECT_EQ(idx.walk(2), (Entries{{"--999", 0}, {"ACME", 12}, {"ACME", 13}}));
}

TEST_F(EngineOps, DeleteReportsWhetherTheKeyWasThere) {
  idx.create();
  idx.call("I", 4, "DELETED", 9);
  EXPECT_EQ(idx.call("D", 4, "DELETED", 8).locate, 0);
  EXPECT_EQ(idx.call("D", 4, "DELETED", 9).locate, 1);
  EXPECT_EQ(idx.call("D", 4, "DELETED", 9).locate, 0);
  EXPECT_EQ(idx.walk(4), (Entries{{"--999", 0}}));
}

TEST_F(EngineOps, FirstRootSplitsIntoTwoLeavesUnderANewRoot) {
  IndexHarness raw(0);  // keys exactly as given
  raw.open();
  KeyList keys;
  for (int i = 1; i <= 17; ++i) keys.emplace_back(tenByteKey(i), i);
  for (int i = 0; i < 16; ++i) raw.call("I", 1, keys[i].first, keys[i].second);
  EXPECT_EQ(raw.root(1), 2);
  EXPECT_EQ(NodeView(raw.record(2)).ao(), 0) << "a first root shows 0 until it is split";
  EXPECT_EQ(raw.record(2), nodeOf(KeyList(keys.begin(), keys.begin() + 16), 0, 0, 0, 0));

  raw.call("I", 1, keys[16].first, keys[16].second);
  // The right half is node 3, the new root node 4; the old root keeps its number as the left
  // half, and the root's AO names it.
  EXPECT_EQ(raw.root(1), 4);
  EXPECT_EQ(raw.nextNode(), 5);
  EXPECT_EQ(raw.record(2), nodeOf(KeyList(keys.begin(), keys.begin() + 8), -1, 0, 4, 3));
  EXPECT_EQ(raw.record(3), nodeOf(KeyList(keys.begin() + 8, keys.end()), -1, 2, 4, 0));
  EXPECT_EQ(raw.record(4), nodeOf({{keys[8].first, 3}}, 2, 0, 0, 0));
  EXPECT_TRUE(raw.check().problems.empty());
}

TEST_F(EngineOps, EverySplitOfTheRootPutsTheOldRootUnderTheNewOne) {
  IndexHarness raw(0);
  raw.open();
  int splits = 0;
  for (int i = 1; i <= 8000 && splits < 3; ++i) {
    const int before = raw.root(1);
    raw.call("I", 1, tenByteKey(i * 7919 % 10007), i);
    const int after = raw.root(1);
    if (after == before || before == 0) continue;
    ++splits;
    const Record topBytes = raw.record(after);
    const Record oldRoot = raw.record(before);
    const NodeView top(topBytes);
    EXPECT_EQ(top.count(), 1);
    EXPECT_EQ(top.ao(), before);
    EXPECT_EQ(NodeView(oldRoot).rpt(), top.ptrAfter(1));
    EXPECT_EQ(NodeView(oldRoot).upt(), after);
    const IndexCheck c = raw.check();
    EXPECT_TRUE(c.problems.empty()) << c.problems.front();
    EXPECT_EQ(c.depth[1], splits + 1);
  }
  EXPECT_EQ(splits, 3) << "three levels of internal nodes";
}

TEST_F(EngineOps, EmptiedLeavesAreSteppedOver) {
  IndexHarness raw(0);
  raw.open();
  for (int i = 1; i <= 48; ++i) raw.call("I", 1, tenByteKey(i), i);
  // The leaves in chain order, each with its keys.
  std::vector<std::vector<std::string>> leaves;
  int node = -1;
  const IndexCheck before = raw.check();
  for (const CheckedEntry& e : before.entries[1]) {
    if (e.node != node) leaves.emplace_back();
    node = e.node;
    leaves.back().push_back(e.key);
  }
  ASSERT_GE(leaves.size(), 5u);
  auto empty = [&](std::size_t leaf) {
    for (const std::string& k : leaves[leaf]) {
      ASSERT_EQ(raw.call("D", 1, k, std::stoi(k.substr(3))).locate, 1);
    }
  };
  empty(0);
  empty(2);
  empty(leaves.size() - 1);
  Entries expected;
  for (std::size_t l : {std::size_t{1}, std::size_t{3}}) {
    for (const std::string& k : leaves[l]) expected.emplace_back(k, std::stoi(k.substr(3)));
  }
  for (std::size_t l = 4; l + 1 < leaves.size(); ++l) {
    for (const std::string& k : leaves[l]) expected.emplace_back(k, std::stoi(k.substr(3)));
  }
  EXPECT_EQ(raw.walk(1), expected) << "F skips the empty first leaf, N the empty middle one";

  // "G" that lands in an empty leaf finds nothing.
  CallResult g = raw.call("G", 1, leaves[2][0], 0);
  EXPECT_EQ(g.locate, 0);
  EXPECT_EQ(g.key, "");
  EXPECT_EQ(g.record, 0);
  // "G" at the end of a leaf steps over the empty one to the next keys.
  g = raw.call("G", 1, leaves[1].back() + "~", 0);
  EXPECT_EQ(g.key, leaves[3][0]);
  EXPECT_EQ(g.locate, 1);
  // With the last leaf empty, the end of the index is an empty key and record 0.
  g = raw.call("G", 1, "ZZZ", 0);
  EXPECT_EQ(g.locate, 0);
  EXPECT_EQ(g.key, "");
  EXPECT_EQ(g.record, 0);
  EXPECT_TRUE(raw.check().problems.empty());
}

TEST_F(EngineOps, CallConventions) {
  idx.create();
  // Lower case is accepted; keys come back without the record bytes.
  idx.call("i", 1, "BAKER   ", 300);
  CallResult r = idx.call("g", 1, "BAKER", 0);
  EXPECT_EQ(r.key, "BAKER");
  EXPECT_EQ(r.record, 300);
  // The stored key: the text, then the record high byte first.
  const Record root = idx.record(2);
  EXPECT_EQ(NodeView(root).key(2), std::string("BAKER") + '\x01' + '\x2C');

  // "N" goes on only from "G", "F" or "N".
  idx.call("I", 1, "ABLE", 301);
  r = idx.call("N", 1);
  EXPECT_EQ(r.locate, 0);
  EXPECT_EQ(r.key, "");

  const std::vector<std::uint8_t> before = idx.bytes();
  r = idx.call("X", 1, "BAKER", 300);
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(idx.bytes(), before);
  for (int bad : {0, 6}) EXPECT_EQ(idx.call("F", bad).status, status::kNoIndex);

  EXPECT_EQ(idx.call("I", 1, std::string(63, 'K'), 1).status, status::kKeyTooLong);
  EXPECT_EQ(idx.call("I", 1, std::string(62, 'K'), 1).status, 0);

  // LOCATE 999 and -999 override whatever the operation says; LOCATE comes back 0.
  r = idx.call("G", 1, "", 0, kLocateClose);
  EXPECT_EQ(r.locate, 0);
  EXPECT_FALSE(idx.engine.isOpen());
  EXPECT_EQ(idx.call("F", 1).status, status::kNoIndex);
  idx.call("", 1, "", 0, kLocateOpen);
  EXPECT_TRUE(idx.engine.isOpen());
  EXPECT_EQ(idx.engine.fileName(), "LIST.IDX");
  EXPECT_EQ(idx.call("F", 1).key, "--999");
}

TEST_F(EngineOps, IndexFileNames) {
  EXPECT_EQ(prepareIndexName("Contacts"), "CONTACTS.IDX");
  EXPECT_EQ(prepareIndexName("Contacts.IDX  "), "CONTACTS.IDX");
  EXPECT_EQ(prepareIndexName("c:\\lists\\shop.idx"), "C:\\LISTS\\SHOP.IDX");
}

TEST_F(EngineOps, GuardsEndTheProgramOnAMissingFile) {
  std::string shown;
  idx.engine.setCantContinue([&](const std::string& m) { shown = m; });
  std::string name = "list.IDX";
  int code = kLocateOpen;
  int status = -1;
  EXPECT_THROW(idx.engine.IDXOPEN(name, code, status), platform::ProgramEnd);
  EXPECT_EQ(shown, "Can't open [list.IDX(Idx)].  Can't Continue. Press a key to end.");
  code = kLocateClose;
  EXPECT_THROW(idx.engine.IDXCLOSE(name, code, status), platform::ProgramEnd);
  EXPECT_EQ(shown, "Can't close [list.IDX(Idx)]. Can't Continue. Press a key to end.");

  idx.create();
  idx.close();
  code = 0;  // a code other than 999 refuses even an existing file
  EXPECT_THROW(idx.engine.IDXOPEN(name, code, status), platform::ProgramEnd);
  code = kLocateOpen;
  idx.engine.IDXOPEN(name, code, status);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(idx.engine.isOpen());
  EXPECT_EQ(idx.call("F", 1).key, "--999");
  code = kLocateClose;
  idx.engine.IDXCLOSE(name, code, status);
  EXPECT_FALSE(idx.engine.isOpen());
}

}  // namespace
}  // namespace newbpt

namespace newbpt {
namespace {

// Counts the node records read from the file.
class CountingFile final : public BlockFile {
 public:
  CountingFile(std::vector<std::uint8_t>& bytes, int& reads) : file_(bytes), reads_(reads) {}
  std::uint64_t length() const override { return file_.length(); }
  void readRecord(int number, Record& out) override {
    if (number > 1) ++reads_;
    file_.readRecord(number, out);
  }
  void writeRecord(int number, const Record& in) override { file_.writeRecord(number, in); }
  void close() override {}

 private:
  MemoryBlockFile file_;
  int& reads_;
};

TEST(EngineRootCache, EachDescentReadsOneNodeLessThanTheTreeIsDeep) {
  MemoryDisk disk;
  int reads = 0;
  Engine e([&](const std::string& name) -> std::unique_ptr<BlockFile> {
    return std::make_unique<CountingFile>(disk.bytes(name), reads);
  });
  e.MULTKEY = 1;
  auto call = [&](const char* op, int index, const std::string& k, int record) {
    std::string file = "CACHE", operation = op, key, ikey = k, nkey = k;
    int locate = 0, status = 0;
    e.AIN = index;
    e.IDXCALL(file, operation, locate, status, key, record, ikey, nkey);
    return key;
  };
  call("O", 1, "", 0);
  call("I", 1, "ALPHA", 7);
  call("I", 2, "BETA", 8);
  reads = 0;
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(call("G", 1, "A", 0), "ALPHA");
    EXPECT_EQ(call("G", 2, "B", 0), "BETA");
  }
  EXPECT_EQ(reads, 0) << "both roots come from the cache";

  for (int r = 10; r < 200; ++r) call("I", 1, "NAME" + std::to_string(r), r);
  call("C", 1, "", 0);
  call("O", 1, "", 0);
  reads = 0;
  call("G", 1, "NAME50", 0);
  const int first = reads;
  reads = 0;
  call("G", 1, "NAME60", 0);
  EXPECT_EQ(reads, first - 1) << "the root was read once, at the first descent";
}

}  // namespace
}  // namespace newbpt
