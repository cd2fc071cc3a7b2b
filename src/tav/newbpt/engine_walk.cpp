// The engine's descent and its walks: "G" (first key not less), "F" (first entry) and "N"
// (next entry). Every walk is bounded: a descent by the 11 levels, a walk along the leaf
// chain by the number of nodes in the file, and each step along the chain must arrive at a
// leaf whose back pointer names the leaf it came from and whose keys continue in order.
// A walk enters at most as many leaves as the file holds nodes.
#include "tav/newbpt/engine.h"
#include "tav/newbpt/node.h"

namespace newbpt {

namespace {

void nothingFound(int& LOCATE, std::string& KEY, int& record) {
  LOCATE = 0;
  KEY.clear();
  record = 0;
}

}  // namespace

bool Engine::descend(const std::string& key, int& LOCATE, int& status) {
  walkValid_ = false;
  int node = roots_[AIN];
  if (node == 0) {
    node = allocateNode(status);
    if (node == 0) return false;
    setRoot(node);
    Record root{};
    makeNewRoot(root);
    writeNode(node, root);
  }
  for (int level = 0;; ++level) {
    if (level >= kMaxLevels) {
      status = status::kDamaged;
      return fail(node, "the tree is deeper than 11 levels");
    }
    const Record* r = loadNode(node);
    if (r == nullptr) {
      status = status::kDamaged;
      return false;
    }
    const NodeSearch s = searchNode(*r, key);
    path_[level] = {node, s.ikn, s.located};
    irec_ = node;
    ikn_ = s.ikn;
    ht_ = level;
    LOCATE = s.located ? 1 : 0;
    if (NodeView(*r).isLeaf()) {
      buf_ = *r;
      return true;
    }
    node = s.child;
  }
}

// The walk checks the next leaf's first key against the key returned last, and it only goes
// on to the next leaf from the last entry of this one: so only that entry's key is kept.
void Engine::noteReturned(const NodeView& v) {
  if (ikn_ >= 1 && ikn_ == v.count()) {
    lastKey_.assign(v.key(ikn_));
    haveLastKey_ = true;
  }
}

void Engine::returnEntry(std::string& KEY, int& record) {
  const NodeView v(buf_);
  KEY.assign(v.key(ikn_));
  record = v.ptrAfter(ikn_);
  noteReturned(v);
}

bool Engine::stepNext(int& LOCATE) {
  LOCATE = 1;
  ++ikn_;
  while (ikn_ > NodeView(buf_).count()) {
    const int right = NodeView(buf_).rpt();
    if (right == 0) {
      --ikn_;
      LOCATE = 0;
      return true;
    }
    if (++walkSteps_ > walkLimit()) return fail(right, "the leaf chain loops");
    const Record* r = loadNode(right);
    if (r == nullptr) return false;
    const NodeView v(*r);
    if (!v.isLeaf()) return fail(right, "the leaf chain leads to an internal node");
    if (v.lpt() != irec_) {
      return fail(right, "left neighbour is node " + std::to_string(v.lpt()) + ", not node " +
                             std::to_string(irec_));
    }
    if (v.count() > 0 && haveLastKey_ && compareKeys(v.key(1), lastKey_) <= 0) {
      return fail(right, "the leaf chain goes back in key order");
    }
    buf_ = *r;
    irec_ = right;
    ikn_ = 1;
  }
  return true;
}

void Engine::get(const std::string& key, int& LOCATE, int& status, std::string& KEY,
                 int& record) {
  record = 0;
  if (!descend(key, LOCATE, status)) {
    nothingFound(LOCATE, KEY, record);
    return;
  }
  walkValid_ = true;
  walkSteps_ = 0;
  haveLastKey_ = false;
  const NodeView v(buf_);
  if (v.count() == 0) {
    nothingFound(LOCATE, KEY, record);
    return;
  }
  if (LOCATE == 0 && ikn_ > v.count()) {
    ikn_ = v.count();
    lastKey_ = std::string(v.key(ikn_));
    haveLastKey_ = true;
    if (!stepNext(LOCATE)) {
      status = status::kDamaged;
      nothingFound(LOCATE, KEY, record);
      return;
    }
  }
  returnEntry(KEY, record);
}

void Engine::first(int& LOCATE, int& status, std::string& KEY, int& record) {
  walkValid_ = false;
  LOCATE = 1;
  int node = roots_[AIN];
  int level = 0;
  int steps = 0;
  bool alongChain = false;
  for (;;) {
    if (node == 0) {
      LOCATE = 0;  // KEY and record stay as they were
      return;
    }
    if (!readNode(node, buf_)) break;
    irec_ = node;
    const NodeView v(buf_);
    if (!v.isLeaf()) {
      if (alongChain) {
        fail(node, "the leaf chain leads to an internal node");
        break;
      }
      if (++level >= kMaxLevels) {
        fail(node, "the tree is deeper than 11 levels");
        break;
      }
      node = v.ao();
      continue;
    }
    // From here on "N" may go on from this leaf, even from an empty last one.
    walkValid_ = true;
    walkSteps_ = steps;
    haveLastKey_ = false;
    ikn_ = 0;
    if (v.count() == 0) {
      if (++steps > walkLimit()) {
        fail(node, "the leaf chain loops");
        break;
      }
      const int right = v.rpt();
      if (right != 0) {
        Record r;
        if (!readNode(right, r)) break;
        if (NodeView(r).lpt() != node) {
          fail(right, "left neighbour is node " + std::to_string(NodeView(r).lpt()) +
                          ", not node " + std::to_string(node));
          break;
        }
      }
      node = right;
      alongChain = true;
      continue;
    }
    ikn_ = 1;
    returnEntry(KEY, record);
    return;
  }
  status = status::kDamaged;
  nothingFound(LOCATE, KEY, record);
}

void Engine::next(int& LOCATE, int& status, std::string& KEY, int& record) {
  if (!walkValid_) {
    nothingFound(LOCATE, KEY, record);
    return;
  }
  if (!stepNext(LOCATE)) {
    status = status::kDamaged;
    nothingFound(LOCATE, KEY, record);
    return;
  }
  returnEntry(KEY, record);
}

bool Engine::nextEntry(std::string_view& key, int& record) {
  if (!file_ || AIN < 1 || AIN > kIndexCount || !walkValid_) return false;
  int locate = 0;
  if (!stepNext(locate) || locate == 0) return false;
  const NodeView v(buf_);
  key = v.key(ikn_);
  record = v.ptrAfter(ikn_);
  noteReturned(v);
  return true;
}

}  // namespace newbpt
