// Damaged index files: each gives a clear message naming the file, the place and the fix,
// the checker lists the fault, and no operation crashes or walks without end.
#include <gtest/gtest.h>

#include <functional>

#include "index_harness.h"

namespace newbpt {
namespace {

using testing::CallResult;
using testing::IndexHarness;

// A list of some hundred names: trees of three levels, with emptied leaves.
void fillList(IndexHarness& h) { h.fillList(300, 7919, "COMPANY OF SOME LENGTH ", 53); }

// The leaves of an index in chain order.
std::vector<int> leavesOf(IndexHarness& h, int index) {
  std::vector<int> leaves;
  const IndexCheck c = h.check();
  for (const CheckedEntry& e : c.entries[index]) {
    // Entries of one leaf follow each other, so comparing with the last number is enough: entries
    // in nodes 2, 2, 5, 5, 3 give 2, 5, 3. A leaf without entries does not appear.
    if (leaves.empty() || leaves.back() != e.node) leaves.push_back(e.node);
  }
  return leaves;
}

struct Outcome {
  std::vector<int> statuses;
  std::string message;  // the damage message when a call reported status 3
  bool endless = false;
};

// Opens the file and uses every operation on every index.
Outcome exercise(IndexHarness& h) {
  Outcome o;
  auto note = [&](const CallResult& r) {
    o.statuses.push_back(r.status);
    // Only the first damage fills the message, so a case is judged by the fault met first, not by
    // what later calls report.
    if (r.status == status::kDamaged && o.message.empty()) o.message = h.engine.damageMessage();
  };
  note(h.open());
  for (int i = 1; i <= kIndexCount; ++i) {
    CallResult r = h.call("F", i);
    note(r);
    int guard = 0;
    // The walk goes on while a call locates an entry. The bound lies far above the number of
    // entries in these lists, so reaching it means the chain never ended.
    while (r.locate == 1 && ++guard < 100000) {
      r = h.call("N", i);
      note(r);
    }
    o.endless |= guard >= 100000;
    note(h.call("G", i, "LASTNAME5", 0));
    // The key goes in and straight out again, so a file that started without any names ends
    // without any.
    note(h.call("I", i, "NEWKEY", 400));
    note(h.call("D", i, "NEWKEY", 400));
  }
  h.close();
  return o;
}

bool anyStatus(const Outcome& o, int status) {
  return std::find(o.statuses.begin(), o.statuses.end(), status) != o.statuses.end();
}

// The engine stops at the fault it meets, while the checker lists problems for the whole file, so
// each has its own expected text. Both are matched as substrings.
struct DamageCase {
  const char* name;
  std::function<void(IndexHarness&)> damage;
  const char* engineSays;   // part of the damage detail
  const char* checkerSays;  // part of a checker line
};

// Changes a copy of the record and puts it back. Node 1 is the header, so next-node and root
// fields are damaged through the same helper.
void setRecord(IndexHarness& h, int node, const std::function<void(Record&)>& change) {
  Record r = h.record(node);
  change(r);
  h.putRecord(node, r);
}

TEST(EngineDamage, DamagedFilesGiveAClearMessageAndNeverHang) {
  const DamageCase cases[] = {
      {"truncated mid-node",
       [](IndexHarness& h) { h.bytes().resize(h.bytes().size() - 200); },
       "the last node is cut short", "cut short"},
      {"end position outside the node",
       [](IndexHarness& h) {
         // Byte 0 holds the key count n and byte n + 1 the end position. With 254 there, the right
         // neighbour would start at offset 254 + 3 = 257, past the 256-byte record.
         setRecord(h, leavesOf(h, 1)[1], [](Record& r) { r[r[0] + 1] = 254; });
       },
       "outside the node", "outside the node"},
      {"key count beyond the positions",
       [](IndexHarness& h) { setRecord(h, h.root(3), [](Record& r) { r[0] = 200; }); },
       "does not match", "does not match"},
      {"positions out of order",
       [](IndexHarness& h) {
         // Puts the third position one below the second, for example 39 after 40, so the second
         // entry would end before it begins.
         setRecord(h, leavesOf(h, 4)[0], [](Record& r) { r[3] = static_cast<std::uint8_t>(r[2] - 1); });
       },
       "out of order", "out of order"},
      {"leaf chain looping back to the first leaf",
       [](IndexHarness& h) {
         const std::vector<int> leaves = leavesOf(h, 1);
         // The right neighbour lies at end position + 3 and the left one at end position - 1. Both
         // ends of the loop are changed so that the links agree with each other, and only the
         // falling key order gives the loop away to the engine.
         setRecord(h, leaves.back(), [&](Record& r) { putInt16(r, NodeView(r).endPos() + 3, leaves[0]); });
         setRecord(h, leaves[0], [&](Record& r) { putInt16(r, NodeView(r).endPos() - 1, leaves.back()); });
       },
       "goes back in key order", "right neighbour"},
      {"leaf chain pointing at itself",
       [](IndexHarness& h) {
         const int leaf = leavesOf(h, 3)[2];
         // The leaf's left pointer still names the leaf before it, so a step from the leaf to
         // itself finds a left neighbour that does not match.
         setRecord(h, leaf, [&](Record& r) { putInt16(r, NodeView(r).endPos() + 3, leaf); });
       },
       "left neighbour", "right neighbour"},
      {"two empty leaves pointing at each other",
       [](IndexHarness& h) {
         const std::vector<int> leaves = leavesOf(h, 4);
         for (int i = 0; i < 2; ++i) {
           setRecord(h, leaves[i], [&](Record& r) {
             // Emptying the node moves its end position, and the neighbours with it, so the parent
             // is taken from this copy and the links are set last. The two leaves have no keys and
             // their links agree, which leaves neither key order nor a neighbour mismatch to stop
             // the walk.
             const Record old = r;
             makeEmptyNode(r);
             setAo(r, -1);
             setNeighbours(r, leaves[1 - i], NodeView(old).upt(), leaves[1 - i]);
           });
         }
       },
       "loops", "neighbour"},
      {"root number beyond the file",
       [](IndexHarness& h) { setRecord(h, 1, [](Record& r) { putInt16(r, header::rootOffset(2), 30000); }); },
       "outside the file", "outside the file"},
      {"internal node whose child is itself",
       [](IndexHarness& h) {
         const int root = h.root(1);
         setRecord(h, root, [&](Record& r) {
           // Positions count from 1: entry i + 1 starts at offset pos(i + 1) - 1, and the two
           // bytes before it are entry i's pointer. For position 40 these are offsets 37 and 38.
           // AO, the child left of the first key, is changed too, so every way down leads back to
           // the root.
           for (int i = 1; i <= NodeView(r).count(); ++i) putInt16(r, NodeView(r).pos(i + 1) - 3, root);
           setAo(r, root);
         });
       },
       "deeper than 11 levels", "reached a second time"},
      {"leftmost child beyond the file",
       [](IndexHarness& h) { setRecord(h, h.root(2), [](Record& r) { setAo(r, 0x7000); }); },
       "outside the file", "outside the file"},
      {"next unused node 0",
       [](IndexHarness& h) { setRecord(h, 1, [](Record& r) { putInt16(r, header::kNextNode, 0); }); },
       "next unused node 0", "next unused node 0"},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.name);
    IndexHarness h;
    fillList(h);
    // The list must be sound first, or a problem listed later could not be put down to the damage.
    ASSERT_TRUE(h.check().problems.empty());
    c.damage(h);

    // The check comes before the exercise, whose inserts and deletes may write to the file.
    const IndexCheck check = h.check();
    bool listed = false;
    for (const std::string& p : check.problems) listed |= p.find(c.checkerSays) != std::string::npos;
    EXPECT_TRUE(listed) << (check.problems.empty() ? "no problem found" : check.problems.front());

    const Outcome o = exercise(h);
    EXPECT_FALSE(o.endless);
    EXPECT_TRUE(anyStatus(o, status::kDamaged));
    EXPECT_NE(o.message.find("LIST.IDX is damaged ("), std::string::npos) << o.message;
    EXPECT_NE(o.message.find(c.engineSays), std::string::npos) << o.message;
    EXPECT_NE(o.message.find("Re-create the index."), std::string::npos) << o.message;
  }
}

TEST(EngineDamage, DamageIsReportedWhereItIsAndTheRestStillWorks) {
  IndexHarness h;
  fillList(h);
  setRecord(h, h.root(2), [](Record& r) { r[0] = 0; });
  h.open();
  // Opening does not look into the trees; the emptied root is noticed only when a call on index 2
  // reads it.
  EXPECT_FALSE(h.engine.damaged());
  EXPECT_EQ(h.call("F", 2).status, status::kDamaged);
  EXPECT_TRUE(h.engine.damaged());
  EXPECT_NE(h.engine.damageDetail().find("index 2, node " + std::to_string(h.root(2))),
            std::string::npos)
      << h.engine.damageDetail();
  const CallResult r = h.call("G", 1, "LASTNAME5", 0);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.key.substr(0, 9), "LASTNAME5");
  EXPECT_EQ(h.call("I", 1, "MORE", 500).status, 0);
  // Re-creating starts from an empty index.
  h.engine.resetIndex();
  EXPECT_FALSE(h.engine.damaged());
  EXPECT_EQ(h.call("F", 2).locate, 0);
  EXPECT_EQ(h.call("I", 2, "--999", 0).status, 0);
  EXPECT_TRUE(h.check().problems.empty());
}

// The engine keeps the nodes it has read, but never past a close: damage done to a node it
// had walked is reported after the re-open, and a repaired node is read afresh.
TEST(EngineDamage, NodesKeptInMemoryAreReadAgainAfterAReopen) {
  IndexHarness h;
  fillList(h);
  const int root = h.root(2);
  const Record sound = h.record(root);
  h.open();
  // The walk makes the engine read the root before it is damaged, and its count is the measure for
  // the repaired index.
  const std::size_t entries = h.walk(2).size();
  h.close();
  setRecord(h, root, [](Record& r) { r[0] = 0; });
  h.open();
  EXPECT_EQ(h.call("F", 2).status, status::kDamaged);
  EXPECT_NE(h.engine.damageDetail().find("node " + std::to_string(root)), std::string::npos);
  h.close();
  h.putRecord(root, sound);
  h.open();
  EXPECT_EQ(h.walk(2).size(), entries);
  EXPECT_FALSE(h.engine.damaged());
}

// The scan's step through the leaves gives what "N" gives, and stops where "N" stops with
// the same damage, on a sound index and on one whose leaf chain loops back.
TEST(EngineDamage, SteppingThroughTheLeavesMatchesNext) {
  for (const bool loops : {false, true}) {
    IndexHarness h;
    fillList(h);
    if (loops) {
      const std::vector<int> leaves = leavesOf(h, 1);
      // The fourth leaf is about to point back to the second, and there must be leaves behind it
      // that the loop cuts off.
      ASSERT_GT(leaves.size(), 4u);
      setRecord(h, leaves[3], [&](Record& r) {
        const NodeView v(r);
        setNeighbours(r, v.lpt(), v.upt(), leaves[1]);
      });
    }
    h.open();
    int status = 0;
    const testing::Entries byNext = h.walk(1, &status);
    const std::string nextDamage = h.engine.damageDetail();
    h.close();

    h.open();
    testing::Entries stepped;
    CallResult first = h.call("F", 1);
    // nextEntry goes on from the entry "F" found, so that first entry has to be added by hand.
    if (first.locate == 1) stepped.emplace_back(first.key, first.record);
    std::string_view key;
    int record = 0;
    while (h.engine.nextEntry(key, record)) {
      // The key still carries its two record bytes, which walk leaves out.
      stepped.emplace_back(std::string(key.substr(0, key.size() - 2)), record);
    }
    EXPECT_EQ(stepped, byNext) << loops;
    EXPECT_EQ(h.engine.damageDetail(), nextDamage);
    EXPECT_EQ(h.engine.damaged(), loops);
    // The variable status does not hide the namespace here: before :: only namespaces, types and
    // templates are looked up.
    EXPECT_EQ(status, loops ? status::kDamaged : status::kOk);
    h.close();
  }
}

TEST(EngineDamage, FilesThatAreNoIndexBecomeEmptyIndexes) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{300}}) {
    IndexHarness h;
    h.bytes().assign(size, 0x41);
    EXPECT_FALSE(h.check().problems.empty());
    const Outcome o = exercise(h);
    EXPECT_FALSE(anyStatus(o, status::kDamaged)) << size;
    EXPECT_TRUE(h.check().problems.empty()) << size;
  }
}

}  // namespace
}  // namespace newbpt
