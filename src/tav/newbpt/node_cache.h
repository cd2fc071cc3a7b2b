// The nodes of the open index file as the engine last read or wrote them, by node number.
// Every node the engine writes goes to the file at once and into the cache with it, so the
// cache never holds a node the file does not; it only spares the reads. Only nodes that
// passed validation are kept, so a damaged node is read, and reported, every time.
//
// What the cache may not know about: a change made by anyone but this engine. It is emptied
// whenever the file is opened, closed or re-created, and the list program closes and
// re-opens the index around everything another program or path could change.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tav/newbpt/index_layout.h"

namespace newbpt {

class NodeCache {
 public:
  // Forgets every node; the memory stays for the next file.
  void clear() { std::fill(held_.begin(), held_.end(), std::uint8_t{0}); }

  const Record* find(int node) const {
    const auto i = static_cast<std::size_t>(node);
    return i < held_.size() && held_[i] != 0 ? &nodes_[i] : nullptr;
  }

  // The place for a node (0 <= node <= kMaxNode), not yet held: a read goes straight in,
  // and hold() keeps it once it passed validation.
  Record& slot(int node) {
    const auto i = static_cast<std::size_t>(node);
    if (i >= held_.size()) {
      // Grown in steps, so that a file built node by node is not copied at every node.
      const std::size_t size =
          std::min<std::size_t>(kMaxNode + 1, std::max<std::size_t>(i + 1, 2 * held_.size()));
      nodes_.resize(size);
      held_.resize(size, 0);
    }
    held_[i] = 0;
    return nodes_[i];
  }
  void hold(int node) { held_[static_cast<std::size_t>(node)] = 1; }

  void put(int node, const Record& r) {
    if (node < 0 || node > kMaxNode) return;
    slot(node) = r;
    hold(node);
  }

  void drop(int node) {
    const auto i = static_cast<std::size_t>(node);
    if (i < held_.size()) held_[i] = 0;
  }

 private:
  std::vector<Record> nodes_;
  std::vector<std::uint8_t> held_;
};

}  // namespace newbpt
