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
    return i < held_.size() && held_[i] == kCopy ? &nodes_[i] : nullptr;
  }

  // For a file whose records stay in memory (BlockFile::stableRecord): no copy, only the
  // mark that the node there passed validation.
  bool validInFile(int node) const {
    const auto i = static_cast<std::size_t>(node);
    return i < held_.size() && held_[i] == kInFile;
  }
  void markValidInFile(int node) {
    const auto i = static_cast<std::size_t>(node);
    if (i > static_cast<std::size_t>(kMaxNode)) return;
    if (i >= held_.size()) held_.resize(i + 1, 0);
    held_[i] = kInFile;
  }

  // The place for a node (0 <= node <= kMaxNode), not yet held: a read goes straight in,
  // and hold() keeps it once it passed validation.
  Record& slot(int node) {
    const auto i = static_cast<std::size_t>(node);
    if (i >= held_.size()) {
      // Room for the most nodes a file has taken once: the system gives it pages only as
      // nodes are put there, so the cache costs the nodes held and is never copied as a file
      // built node by node grows.
      if (nodes_.capacity() == 0) {
        nodes_.reserve(kMaxNode + 1);
        held_.reserve(kMaxNode + 1);
      }
      nodes_.resize(i + 1);
      held_.resize(i + 1, 0);
    }
    held_[i] = 0;
    return nodes_[i];
  }
  void hold(int node) { held_[static_cast<std::size_t>(node)] = kCopy; }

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
  static constexpr std::uint8_t kCopy = 1, kInFile = 2;
  std::vector<Record> nodes_;
  std::vector<std::uint8_t> held_;
};

}  // namespace newbpt
