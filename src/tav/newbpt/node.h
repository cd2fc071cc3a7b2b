// One index node in its record bytes (layout in index_layout.h): validation, reading entries,
// the binary search, in-place insertion and the split. Pure functions over a Record; nothing
// here reads or writes a file. Every accessor assumes a node that nodeProblem() accepted.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tav/newbpt/index_layout.h"

namespace newbpt {

// Keys compare byte by byte as unsigned values; a proper prefix sorts first. Inline and byte
// by byte: keys are short and mostly differ within their first bytes, and every descent
// makes a few comparisons at every level.
inline int compareKeys(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    const auto x = static_cast<unsigned char>(a[i]);
    const auto y = static_cast<unsigned char>(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

// Why the bytes are no sound node (count, positions, end beyond the node), or nothing.
std::optional<std::string> nodeProblem(const Record& node);

// Read access by the format's 1-based positions.
class NodeView {
 public:
  explicit NodeView(const Record& r) : r_(r) {}
  int count() const { return r_[0]; }
  int pos(int i) const { return r_[i]; }  // P(i), 1 <= i <= count + 1
  int endPos() const { return pos(count() + 1); }
  int ao() const { return int16At(count() + 3); }
  int lpt() const { return int16At(endPos()); }
  int upt() const { return int16At(endPos() + 2); }
  int rpt() const { return int16At(endPos() + 4); }
  bool isLeaf() const { return ao() <= 0; }
  // Key i without its pointer; entry 0 is the empty key.
  std::string_view key(int i) const;
  // The pointer after key i (DR) and before it (DL; AO for i = 1); 0 for entry 0.
  int ptrAfter(int i) const { return i < 1 ? 0 : int16At(pos(i + 1) - 2); }
  int ptrBefore(int i) const { return i < 1 ? 0 : int16At(pos(i) - 2); }
  // The last position in use.
  int lastUsed() const { return endPos() + 5; }

 private:
  int int16At(int position) const { return getInt16(r_, position - 1); }
  const Record& r_;
};

// An empty node as split and delete start from: count 0, P(1) = 5, zero bytes to position
// 255 (position 256 untouched).
void makeEmptyNode(Record& node);
// The empty root a descent makes for an index without a tree: count 0, P(1) = 5, 126 zero
// bytes, blanks to position 255.
void makeNewRoot(Record& node);

void setAo(Record& node, int value);
void setNeighbours(Record& node, int lpt, int upt, int rpt);
void setUpt(Record& node, int upt);
void setLpt(Record& node, int lpt);

// Whether an entry with a key of keyLength bytes still fits below the fill limit.
bool entryFits(const Record& node, std::size_t keyLength);

// Inserts key + pointer as entry i (1..count + 1), the following entries and the neighbour
// pointers moving up; blanks after the node. False, and nothing changed, when the entry
// would reach beyond position 255.
bool insertEntry(Record& node, int i, std::string_view key, int pointer);

// Removes entry i; the pointers AO, LPT, UPT, RPT stay.
void removeEntry(Record& node, int i);

// The binary search of a node for key s.
struct NodeSearch {
  bool located = false;  // an equal key is at ikn
  int ikn = 1;           // the equal key, or the first key above s (count + 1 if none)
  int child = 0;         // the pointer to follow down from an internal node
};
NodeSearch searchNode(const Record& node, std::string_view s);

// Where a new entry for key s goes: after every key not above s.
int insertPosition(const Record& node, std::string_view s);

// Splits node leftNode, which is to receive (key, pointer), into itself and the new node
// rightNode: the halves with their entries, AO and neighbour pointers (the old right
// neighbour's back pointer is the caller's). False when a half would not fit.
struct Split {
  Record left{};
  Record right{};
};
bool splitNode(const Record& old, int leftNode, int rightNode, std::string_view key, int pointer,
               Split& out);

}  // namespace newbpt
