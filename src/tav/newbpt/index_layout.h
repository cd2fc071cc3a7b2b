// The index file of a name list (list name + ".IDX"): five B+ trees in one random-access file
// of 256-byte records numbered from 1. This file owns the layout; the engine and the checker
// read and write the bytes only through the helpers here and in node.h.
//
// Record 1, the header:
//
//   OFFSET  SIZE  DESCRIPTION
//   0       10    date of the last open, mm-dd-yyyy (rewritten by every open)
//   10      8     time of the last open, hh:mm:ss
//   18      2     next unused node number (2 in a new file)
//   20      2     head of the free-node list (0 = empty; nothing ever adds to it)
//   22      6     not used
//   28      2x5   root node of index 1..5 (0 = that index has no tree yet)
//   38      70    not used
//   108     2     identification word 0xD7D6 (bytes D6 D7)
//   110     2     identification word 0xC9A8 (bytes A8 C9)
//   112     2     identification word 0xC5F2 (bytes F2 C5)
//   114     10    date the file was initialised, mm-dd-yyyy
//   124     132   not used
//
// Records 2 and up, the nodes. Positions count from 1 (position p is offset p - 1), and a
// node stores positions, not offsets, one byte each. With n keys:
//
//   POSITION        SIZE  DESCRIPTION
//   1               1     NKEY: n
//   2 .. n+2        1     P(1) .. P(n+1): where key i starts; P(n+1) is just after the last
//                         entry; always P(1) = n + 5
//   n+3             2     AO: leftmost pointer; > 0 an internal node (the child holding the
//                         keys below key 1), 0 or -1 a leaf (0 = a first root never split)
//   P(i) ..         k     key i (P(i+1) - P(i) - 2 bytes)
//   P(i+1) - 2      2     pointer after key i: the data record (leaf) or the child holding
//                         the keys from key i up to key i + 1 (internal)
//   P(n+1)          2     LPT: left neighbour on the same level (0 = none)
//   P(n+1) + 2      2     UPT: parent (0 = the root)
//   P(n+1) + 4      2     RPT: right neighbour on the same level (0 = none)
//   .. 256                not used; position 256 is never written by node logic
//
// Every integer is a signed 16-bit number, least significant byte first. Keys compare byte
// by byte as unsigned values, a proper prefix first; a name list appends the data record
// number to every key, high byte first, so that every stored key is unique.
//
// Invariants every operation keeps (the checker tests each one):
//   1. Within a node the keys ascend strictly.
//   2. The nodes of one level of one index form one chain in key order through RPT, and back
//      through LPT; the leftmost has LPT 0, the rightmost RPT 0.
//   3. A separator (a key in an internal node) is a copy of the first key its right child
//      held when it was split off; an internal child keeps it as its first key for good.
//   4. Every key below a separator lies left of it, every key not below it right of it.
//   5. Only the leftmost internal node of a level follows its AO; the right half of a split
//      internal node repeats the old AO merely to mark itself internal.
//   6. UPT names the parent; the root, named only in the header, has UPT 0.
//   7. Leaves may be empty; nodes are never merged, released or reused.
#pragma once

#include "platform/le_bytes.h"

#include <array>
#include <cstdint>

namespace newbpt {

constexpr int kRecordSize = 256;
// Node logic uses the first 255 bytes; position 256 stays as it was.
constexpr int kNodeBytes = 255;
constexpr int kIndexCount = 5;
// A node is never filled beyond this position (0.9 x 256, rounded down).
constexpr int kFillLimit = 230;
// A split sends right the last entry starting at or before this position, and all after it.
constexpr int kSplitPoint = 128;
// Levels 0 (root) to 10.
constexpr int kMaxLevels = 11;
// The largest node number a 16-bit pointer can hold.
constexpr int kMaxNode = 32767;

using Record = std::array<std::uint8_t, kRecordSize>;

namespace header {
constexpr int kOpenDate = 0;
constexpr int kOpenTime = 10;
constexpr int kNextNode = 18;
constexpr int kFreeHead = 20;
constexpr int kRoots = 28;
constexpr int kIdWords = 108;
constexpr int kInitDate = 114;
constexpr std::array<std::uint16_t, 3> kIdentification = {0xD7D6, 0xC9A8, 0xC5F2};
constexpr int rootOffset(int index) { return kRoots + 2 * (index - 1); }
}  // namespace header

// A signed 16-bit integer at a byte offset of a record, least significant byte first.
inline int getInt16(const Record& r, int offset) {
  return platform::getInt16(r, static_cast<std::size_t>(offset));
}

inline void putInt16(Record& r, int offset, int value) {
  platform::putInt16(r, static_cast<std::size_t>(offset), value);
}

}  // namespace newbpt
