// Index node bytes: validation, entries, search, in-place insertion and the split.
#include "tav/newbpt/node.h"

#include <algorithm>
#include <cstring>

namespace newbpt {

namespace {

// Edits and searches index nodes directly in their record bytes. NodeView finds everything from
// the key count and the stored positions, so a record must pass nodeProblem first. Entries are
// shifted only in insertEntry; removeEntry and splitNode refill an emptied node through it. Both
// set AO and the neighbour pointers last, because their places depend on the final count and end
// position.
constexpr std::uint8_t kBlank = ' ';

std::string_view viewOf(const Record& r, int offset, int length) {
  return {reinterpret_cast<const char*>(r.data()) + offset, static_cast<std::size_t>(length)};
}

}  // namespace

std::optional<std::string> nodeProblem(const Record& node) {
  const int n = node[0];
  // This also bounds the count: P(1) is one byte, so n is at most 250 and the position reads below
  // stay inside the record.
  if (node[1] != n + 5) {
    return "key count " + std::to_string(n) + " does not match first position " +
           std::to_string(node[1]);
  }
  for (int i = 1; i <= n; ++i) {
    if (node[i + 1] < node[i] + 2) {
      return "positions of keys " + std::to_string(i) + " and " + std::to_string(i + 1) +
             " out of order";
    }
  }
  const int end = node[n + 1];
  if (end + 5 > kNodeBytes) {
    return "end position " + std::to_string(end) + " outside the node";
  }
  return std::nullopt;
}

std::string_view NodeView::key(int i) const {
  if (i < 1) return {};
  // The view points into the record and changes with it. With P(1) = 6 and P(2) = 11 the key has
  // 11 - 6 - 2 = 3 bytes.
  return viewOf(r_, pos(i) - 1, pos(i + 1) - pos(i) - 2);
}

void makeEmptyNode(Record& node) {
  std::fill(node.begin(), node.begin() + kNodeBytes, std::uint8_t{0});
  node[1] = 5;
}

void makeNewRoot(Record& node) {
  makeEmptyNode(node);
  std::fill(node.begin() + 128, node.begin() + kNodeBytes, kBlank);
}

void setAo(Record& node, int value) { putInt16(node, node[0] + 2, value); }

void setNeighbours(Record& node, int lpt, int upt, int rpt) {
  const int end = NodeView(node).endPos();
  putInt16(node, end - 1, lpt);
  putInt16(node, end + 1, upt);
  putInt16(node, end + 3, rpt);
}

void setUpt(Record& node, int upt) { putInt16(node, NodeView(node).endPos() + 1, upt); }
void setLpt(Record& node, int lpt) { putInt16(node, NodeView(node).endPos() - 1, lpt); }

bool entryFits(const Record& node, std::size_t keyLength) {
  // The 8 is one new position byte, two pointer bytes and the five from the end position to the
  // last neighbour byte. An empty node (end 5) takes keys up to 217 bytes.
  return NodeView(node).endPos() + static_cast<int>(keyLength) + 8 <= kFillLimit;
}

bool insertEntry(Record& node, int i, std::string_view key, int pointer) {
  const NodeView v(node);
  const int n = v.count();
  const int k = static_cast<int>(key.size());
  if (i < 1 || i > n + 1 || v.endPos() + k + 3 + 5 > kNodeBytes) return false;
  const int at = v.pos(i);   // where entry i starts now
  const int end = v.endPos();
  Record out = node;  // position 256 comes along unchanged
  out[0] = static_cast<std::uint8_t>(n + 1);
  // The added position byte moves every start up by one; later entries also move past the new key
  // and pointer. Inserting ABC into an empty node gives P(1) = 6 and P(2) = 5 + 3 + 3 = 11.
  for (int j = 1; j <= i; ++j) out[j] = static_cast<std::uint8_t>(v.pos(j) + 1);
  for (int j = i; j <= n + 1; ++j) out[j + 1] = static_cast<std::uint8_t>(v.pos(j) + k + 3);
  // AO and entries 1..i-1: old positions n+3 .. at-1, one place up.
  std::copy(node.begin() + (n + 2), node.begin() + (at - 1), out.begin() + (n + 3));
  std::copy(key.begin(), key.end(), out.begin() + at);
  putInt16(out, at + k, pointer);
  // Entries i..n and the three neighbour pointers: old positions at .. end+5.
  std::copy(node.begin() + (at - 1), node.begin() + (end + 5), out.begin() + (at + k + 2));
  std::fill(out.begin() + (end + k + 3 + 5), out.begin() + kNodeBytes, kBlank);
  node = out;
  return true;
}

void removeEntry(Record& node, int i) {
  // The views below read this copy while node is wiped and refilled.
  const Record old = node;
  const NodeView v(old);
  makeEmptyNode(node);
  int at = 1;
  for (int j = 1; j <= v.count(); ++j) {
    if (j != i) insertEntry(node, at++, v.key(j), v.ptrAfter(j));
  }
  setAo(node, v.ao());
  setNeighbours(node, v.lpt(), v.upt(), v.rpt());
}

NodeSearch searchNode(const Record& node, std::string_view s) {
  const NodeView v(node);
  NodeSearch r;
  int lo = 1;
  int hi = v.count();
  int last = 0;
  bool lastGreater = false;
  while (hi >= lo) {
    const int mid = (lo + hi) / 2;
    const int c = compareKeys(v.key(mid), s);
    if (c == 0) {
      r.located = true;
      r.ikn = mid;
      r.child = v.ptrAfter(mid);
      return r;
    }
    if (c > 0) {
      hi = mid - 1;
    } else {
      lo = mid + 1;
    }
    r.ikn = lo;
    last = mid;
    lastGreater = c > 0;
  }
  if (last == 0) {
    r.child = v.ao();
  } else {
    // The last probe always borders the gap where s belongs. Among A, C and E, a search for D ends
    // on E: ikn is 3 and the child is the pointer before E.
    r.child = lastGreater ? v.ptrBefore(last) : v.ptrAfter(last);
  }
  return r;
}

int insertPosition(const Record& node, std::string_view s) {
  const NodeSearch r = searchNode(node, s);
  return r.located ? r.ikn + 1 : r.ikn;
}

bool splitNode(const Record& old, int leftNode, int rightNode, std::string_view key, int pointer,
               Split& out) {
  const NodeView v(old);
  const int n = v.count();
  int i = 1;
  while (i <= n && v.pos(i) <= kSplitPoint) ++i;
  // Starts at 9, 59, 109 and 159 stop the loop at i = 4, so m = 2 and entries 3 and 4 go right. A
  // single entry gives m = 0 and an empty left half.
  const int m = std::max(i - 2, 0);
  out.left = old;
  makeEmptyNode(out.left);
  out.right.fill(0);
  makeEmptyNode(out.right);
  for (int j = 1; j <= m; ++j) {
    if (!insertEntry(out.left, j, v.key(j), v.ptrAfter(j))) return false;
  }
  for (int j = m + 1; j <= n; ++j) {
    if (!insertEntry(out.right, j - m, v.key(j), v.ptrAfter(j))) return false;
  }
  const NodeView right(out.right);
  // A key not below the right half's first key is inserted after it, so that first key stays fit
  // to serve as the separator.
  Record& target =
      right.count() == 0 || compareKeys(key, right.key(1)) < 0 ? out.left : out.right;
  if (!insertEntry(target, insertPosition(target, key), key, pointer)) return false;
  const int ao = v.ao() > 0 ? v.ao() : -1;
  setAo(out.left, ao);
  setAo(out.right, ao);
  setNeighbours(out.left, v.lpt(), v.upt(), rightNode);
  setNeighbours(out.right, leftNode, v.upt(), v.rpt());
  return true;
}

}  // namespace newbpt
