// The integrity check of an index file. It reads only, never stops at the first problem, and
// reports each one as a line with a prefix naming where it is: "file:", "header:" or
// "index 2, node 17:". It tests every invariant listed in index_layout.h: node format and
// positions, key order within nodes and along the leaf chain, the bounds the separators set,
// separators equal to their internal children's first keys, level chains both ways, parent
// pointers, all leaves on one level, no node reached twice (loops, shared nodes).
#pragma once

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tav/newbpt/block_file.h"
#include "tav/newbpt/index_layout.h"

namespace newbpt {

struct CheckedEntry {
  std::string key;  // the stored key, record bytes included
  int pointer = 0;  // the data record
  int node = 0;     // the leaf holding it
};

struct IndexCheck {
  bool isIndex = false;  // the identification words are there
  int records = 0;       // records in the file, header included
  int nodes = 0;         // nodes reached from the five roots
  std::array<int, kIndexCount + 1> depth{};  // levels of each tree [1..5]; 0 = no tree
  std::array<std::vector<CheckedEntry>, kIndexCount + 1> entries;  // in chain order [1..5]
  std::array<std::size_t, kIndexCount + 1> entryCount{};            // the leaves' entries [1..5]
  std::vector<std::string> problems;
};

// All five trees, or only index onlyIndex (1..5).
IndexCheck checkIndex(BlockFile& file, int onlyIndex = 0);

// The same with each leaf entry handed to each(index, entry) as the walk meets it (in chain
// order for a sound tree), and none kept in entries: for a caller that checks them as they
// come instead of holding every key of a full index.
using CheckedEntries = std::function<void(int index, const CheckedEntry& entry)>;
IndexCheck checkIndex(BlockFile& file, int onlyIndex, const CheckedEntries& each);

}  // namespace newbpt
