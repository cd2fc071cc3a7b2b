// libFuzzer entry over node parsing and the engine's whole open-walk path. Not part of the
// normal build (this folder is not globbed): tests/run_fuzzers.sh builds and runs it with
// clang; seeds in tests/fuzz_seeds/index (any CONTACTS.IDX is a good one).
#include <cstdlib>

#include "open_walk.h"
#include "tav/newbpt/node.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  newbpt::Record node{};
  std::copy_n(data, std::min<std::size_t>(size, node.size()), node.begin());
  if (!newbpt::nodeProblem(node)) {
    const newbpt::NodeView v(node);
    for (int i = 0; i <= v.count(); ++i) {
      (void)newbpt::searchNode(node, v.key(i));
      (void)v.ptrBefore(i);
    }
    newbpt::Split halves;
    (void)newbpt::splitNode(node, 2, 3, "KEY", 9, halves);
  }
  if (!newbpt::fuzz::exerciseIndexBytes(data, size)) std::abort();
  return 0;
}
