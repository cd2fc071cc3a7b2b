// The index integrity check: a bounded depth-first walk of each tree from its root, then the
// chain of every level compared with the order the walk found the nodes in.
#include "tav/newbpt/index_check.h"

#include <optional>

#include "tav/newbpt/node.h"

namespace newbpt {

namespace {

// What visit read from a node's own links. parsed stays false for a node whose format check
// failed, and checkChain then skips it, since its lpt and rpt were never taken over.
struct NodeInfo {
  bool parsed = false;
  int lpt = 0, rpt = 0;
};

// One check of one file: run reads the header, follows the free list, then walks the trees index
// by index. Problems, counts and entries gather in c_. owner_ and info_ last for the whole run, so
// a node shared by two trees is noticed; the level lists, leaf level and last key start afresh for
// each tree.
class Checker {
 public:
  Checker(BlockFile& file, int onlyIndex, const CheckedEntries* each)
      : file_(file), only_(onlyIndex), each_(each) {}

  IndexCheck run() {
    const std::uint64_t length = file_.length();
    c_.records = file_.recordCount();
    if (length == 0) {
      problem("file: empty, not an index (opening it makes it an empty index)");
      return c_;
    }
    if (length % kRecordSize != 0) {
      problem("file: length " + std::to_string(length) +
              " is not a whole number of 256-byte records (the last record is cut short)");
    }
    Record h;
    file_.readRecord(1, h);
    for (std::size_t i = 0; i < header::kIdentification.size(); ++i) {
      const int at = header::kIdWords + 2 * static_cast<int>(i);
      // The words are stored low byte first.
      if (static_cast<std::uint16_t>(h[at] | (h[at + 1] << 8)) != header::kIdentification[i]) {
        problem("header: identification words wrong, not an index (opening it makes it an "
                "empty index)");
        return c_;
      }
    }
    c_.isIndex = true;
    next_ = getInt16(h, header::kNextNode);
    if (next_ < 2) problem("header: next unused node " + std::to_string(next_));
    // Node n is record n, so the highest number handed out is next_ - 1. With next_ 10 the file
    // needs 9 records; 8 give this problem, and the check goes on with the nodes that exist.
    if (next_ - 1 > c_.records) {
      problem("header: next unused node " + std::to_string(next_) + " but the file holds only " +
              std::to_string(c_.records) + " records");
    }
    // One element more than the records, so that a node number indexes directly; element 0 is
    // unused.
    info_.assign(static_cast<std::size_t>(c_.records) + 1, NodeInfo{});
    owner_.assign(static_cast<std::size_t>(c_.records) + 1, 0);
    checkFreeList(getInt16(h, header::kFreeHead));
    for (int index = 1; index <= kIndexCount; ++index) {
      const int root = getInt16(h, header::rootOffset(index));
      // Root 0 means the index has no tree yet, which is no problem; its depth stays 0.
      if (root == 0 || (only_ != 0 && index != only_)) continue;
      if (!valid(root)) {
        problem("header: root of index " + std::to_string(index) + " is node " +
                std::to_string(root) + ", outside the file");
        continue;
      }
      checkTree(index, root);
    }
    return c_;
  }

 private:
  void problem(std::string text) { c_.problems.push_back(std::move(text)); }

  std::string at(int index, int node) const {
    return "index " + std::to_string(index) + ", node " + std::to_string(node) + ": ";
  }

  // Node 1 is the header, so nodes begin at 2. Both upper bounds are needed: next_ comes from the
  // file and may exceed its length, while c_.records keeps reads and the indexing of owner_ and
  // info_ in range.
  bool valid(int node) const { return node >= 2 && node < next_ && node <= c_.records; }

  void checkFreeList(int head) {
    int steps = 0;
    for (int f = head; f != 0; ++steps) {
      // A list without repeats cannot have more nodes than the file has records, so more steps
      // prove a loop.
      if (steps > c_.records) {
        problem("header: the free list loops");
        return;
      }
      if (!valid(f)) {
        problem("header: free list reaches node " + std::to_string(f) + ", outside the file");
        return;
      }
      Record r;
      file_.readRecord(f, r);
      // A free node holds the number of the next free one in its first two bytes; 0 ends the list.
      f = getInt16(r, 0);
    }
  }

  void checkTree(int index, int root) {
    index_ = index;
    levels_.assign(kMaxLevels, {});
    leafLevel_ = -1;
    hasLast_ = false;
    orderProblem_.clear();
    // The root has no key bounds, no separator, and parent pointer 0.
    visit(root, 0, std::nullopt, std::nullopt, 0, std::nullopt);
    int depth = 0;
    // The chains can be compared only after the whole walk, when each level's list is complete.
    // The deepest level reached gives the depth: nodes on levels 0 to 2 make 3.
    for (int level = 0; level < kMaxLevels; ++level) {
      if (levels_[level].empty()) continue;
      depth = level + 1;
      checkChain(level);
    }
    c_.depth[index] = depth;
    if (!orderProblem_.empty()) problem(std::move(orderProblem_));
  }

  // Each entry as the walk meets it: counted, kept or handed on, and its key compared with
  // the one before it along the chain (the first step back told, after the chains').
  void entry(CheckedEntry e) {
    ++c_.entryCount[index_];
    // Equal keys count as a step back too, since keys must strictly rise.
    if (hasLast_ && orderProblem_.empty() && compareKeys(lastKey_, e.key) >= 0) {
      orderProblem_ = at(index_, e.node) + "key order goes back along the leaf chain (after node " +
                      std::to_string(lastNode_) + ")";
    }
    hasLast_ = true;
    // Copied here because e may be moved away below.
    lastKey_ = e.key;
    lastNode_ = e.node;
    if (each_ != nullptr) {
      (*each_)(index_, e);
    } else {
      c_.entries[index_].push_back(std::move(e));
    }
  }

  // Checks one node with the key bounds [lo, hi) its parent sets; separator is the parent's
  // key that leads here (none for the leftmost child). The bounds point into the records of
  // the callers' frames.
  using Bound = std::optional<std::string_view>;
  void visit(int node, int level, Bound lo, Bound hi, int parent, Bound separator) {
    if (!valid(node)) {
      problem(at(index_, parent) + "points to node " + std::to_string(node) +
              ", outside the file");
      return;
    }
    // Tested before the node is read, so no node is read twice by the walk and a loop ends here.
    if (owner_[node] != 0) {
      problem(at(index_, node) + "reached a second time (a loop, or a node in two trees)");
      return;
    }
    owner_[node] = index_;
    // Must precede the use of levels_[level], which has just kMaxLevels lists.
    if (level >= kMaxLevels) {
      problem(at(index_, node) + "the tree is deeper than 11 levels");
      return;
    }
    ++c_.nodes;
    // Taken before the node joins its level's list: the walk goes left to right, so the first node
    // met on a level is its leftmost.
    const bool leftmost = levels_[level].empty();
    levels_[level].push_back(node);
    Record r;
    file_.readRecord(node, r);
    // A malformed node is not descended into, but it is already in the level list, so its
    // neighbours' links are still compared with its number.
    if (const auto p = nodeProblem(r)) {
      problem(at(index_, node) + *p);
      return;
    }
    const NodeView v(r);
    info_[node] = {true, v.lpt(), v.rpt()};
    if (v.upt() != parent) {
      problem(at(index_, node) + "parent pointer is " + std::to_string(v.upt()) + ", not " +
              std::to_string(parent));
    }
    for (int i = 2; i <= v.count(); ++i) {
      if (compareKeys(v.key(i - 1), v.key(i)) >= 0) {
        problem(at(index_, node) + "keys " + std::to_string(i - 1) + " and " + std::to_string(i) +
                " out of order");
        break;
      }
    }
    for (int i = 1; i <= v.count(); ++i) {
      // lo is inclusive and hi exclusive: between parent keys D and M, a child may hold D but not
      // M.
      if (lo && compareKeys(v.key(i), *lo) < 0) {
        problem(at(index_, node) + "key " + std::to_string(i) +
                " is below the separator that leads here");
        break;
      }
      if (hi && compareKeys(v.key(i), *hi) >= 0) {
        problem(at(index_, node) + "key " + std::to_string(i) +
                " is not below the next separator of the parent");
        break;
      }
    }
    if (v.isLeaf()) {
      // The first leaf met sets the level that the tree's other leaves must share.
      if (leafLevel_ < 0) leafLevel_ = level;
      if (level != leafLevel_) {
        problem(at(index_, node) + "leaf on level " + std::to_string(level) +
                ", other leaves on level " + std::to_string(leafLevel_));
      }
      for (int i = 1; i <= v.count(); ++i) {
        entry({std::string(v.key(i)), v.ptrAfter(i), node});
      }
      return;
    }
    // Asked of internal nodes alone. A leaf's first key may differ from its separator, because a
    // delete changes the leaf and leaves the parent as it is.
    if (separator && (v.count() == 0 || v.key(1) != *separator)) {
      problem(at(index_, node) + "first key differs from the separator that leads here");
    }
    // ao is followed just for the leftmost node of a level. A split's right half keeps its first
    // key as the separator and takes over only the children after its keys, so its ao is no child
    // of its own. Without keys, the child inherits hi unchanged.
    if (leftmost) visit(v.ao(), level + 1, lo, v.count() > 0 ? Bound(v.key(1)) : hi, node, {});
    for (int i = 1; i <= v.count(); ++i) {
      // The child after key i ends where key i + 1 begins; the last child inherits the node's own
      // upper bound.
      const Bound above = i < v.count() ? Bound(v.key(i + 1)) : hi;
      visit(v.ptrAfter(i), level + 1, v.key(i), above, node, v.key(i));
    }
  }

  // Compares stored links with walk order, 0 standing for no neighbour at either end. If the walk
  // met 5, 9, 7, node 9 must have left 5 and right 7.
  void checkChain(int level) {
    const auto& nodes = levels_[level];
    for (std::size_t i = 0; i < nodes.size(); ++i) {
      const NodeInfo& n = info_[nodes[i]];
      if (!n.parsed) continue;
      const int left = i == 0 ? 0 : nodes[i - 1];
      const int right = i + 1 == nodes.size() ? 0 : nodes[i + 1];
      if (n.lpt != left) {
        problem(at(index_, nodes[i]) + "left neighbour is " + std::to_string(n.lpt) +
                ", not " + std::to_string(left) + " (level " + std::to_string(level) + ")");
      }
      if (n.rpt != right) {
        problem(at(index_, nodes[i]) + "right neighbour is " + std::to_string(n.rpt) +
                ", not " + std::to_string(right) + " (level " + std::to_string(level) + ")");
      }
    }
  }

  BlockFile& file_;
  IndexCheck c_;
  int only_ = 0;
  int next_ = 2;
  int index_ = 0;
  int leafLevel_ = -1;
  std::vector<NodeInfo> info_;
  // The index whose walk reached the node, 0 while none has.
  std::vector<int> owner_;
  std::vector<std::vector<int>> levels_;
  // Null when the entries are to be kept in c_.entries.
  const CheckedEntries* each_ = nullptr;
  bool hasLast_ = false;
  std::string lastKey_;
  int lastNode_ = 0;
  std::string orderProblem_;
};

}  // namespace

IndexCheck checkIndex(BlockFile& file, int onlyIndex) {
  return Checker(file, onlyIndex, nullptr).run();
}

IndexCheck checkIndex(BlockFile& file, int onlyIndex, const CheckedEntries& each) {
  // The checker keeps just the address of each, which suffices because run finishes before this
  // call returns.
  return Checker(file, onlyIndex, &each).run();
}

}  // namespace newbpt
