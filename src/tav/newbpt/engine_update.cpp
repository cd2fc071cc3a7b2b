// The engine's changes: "I" (insert, splitting full nodes up to a new root) and "D" (delete
// from a leaf; nothing is merged, an emptied leaf stays in its chain and its parent).
#include "tav/newbpt/engine.h"
#include "tav/newbpt/node.h"

namespace newbpt {

void Engine::insert(const std::string& key, int pointer, int& LOCATE, int& status) {
  if (key.size() > kMaxKeyLength) {
    walkValid_ = false;
    status = status::kKeyTooLong;
    return;
  }
  if (!descend(key, LOCATE, status)) {
    LOCATE = 0;
    return;
  }
  if (LOCATE == 1) return;  // already there: nothing changes
  if (entryFits(buf_, key.size())) {
    insertEntry(buf_, ikn_, key, pointer);
    writeNode(irec_, buf_);
    return;
  }
  // A split takes one node per level split and one for a new root.
  if (freeHead_ == 0 && nextNode_ + ht_ + 2 > kMaxNode) {
    status = status::kIndexFull;
    return;
  }
  if (!splitUpward(key, pointer, status)) LOCATE = 0;
}

// Splits the node of level ht_ (in the buffer) for (key, pointer) and carries the separator
// up the descent path until a node has room or a new root is made.
bool Engine::splitUpward(std::string key, int pointer, int& status) {
  for (int level = ht_;; --level) {
    const int left = path_[level].node;
    const int right = allocateNode(status);
    if (right == 0) return false;
    Split halves;
    if (!splitNode(buf_, left, right, key, pointer, halves)) {
      status = status::kDamaged;
      return fail(left, "keys too long to split the node");
    }
    writeNode(left, halves.left);
    writeNode(right, halves.right);
    const NodeView old(buf_);
    if (old.rpt() != 0) {
      Record neighbour;
      if (!readNode(old.rpt(), neighbour)) {
        status = status::kDamaged;
        return false;
      }
      setLpt(neighbour, right);
      writeNode(old.rpt(), neighbour);
    }
    const NodeView r(halves.right);
    if (!r.isLeaf()) {
      for (int i = 1; i <= r.count(); ++i) {
        Record child;
        if (!readNode(r.ptrAfter(i), child)) {
          status = status::kDamaged;
          return false;
        }
        setUpt(child, right);
        writeNode(r.ptrAfter(i), child);
      }
    }
    const std::string separator(r.key(1));

    if (level == 0) {
      const int root = allocateNode(status);
      if (root == 0) return false;
      setRoot(root);
      Record top{};
      makeEmptyNode(top);
      insertEntry(top, 1, separator, right);
      setAo(top, left);
      writeNode(root, top);
      for (const int half : {left, right}) {
        if (!readNode(half, buf_)) {
          status = status::kDamaged;
          return false;
        }
        setUpt(buf_, root);
        writeNode(half, buf_);
        irec_ = half;
      }
      return true;
    }

    const PathEntry& up = path_[level - 1];
    if (!readNode(up.node, buf_)) {
      status = status::kDamaged;
      return false;
    }
    irec_ = up.node;
    const int at = up.ikn + (up.located ? 1 : 0);
    if (entryFits(buf_, separator.size())) {
      if (!insertEntry(buf_, at, separator, right)) {
        status = status::kDamaged;
        return fail(up.node, "no place for the new separator");
      }
      writeNode(up.node, buf_);
      return true;
    }
    key = separator;
    pointer = right;
  }
}

void Engine::remove(const std::string& key, int& LOCATE, int& status) {
  if (!descend(key, LOCATE, status)) {
    LOCATE = 0;
    return;
  }
  if (LOCATE == 0) return;
  removeEntry(buf_, ikn_);
  writeNode(irec_, buf_);
}

}  // namespace newbpt
