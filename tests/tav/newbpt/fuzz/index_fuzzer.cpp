// libFuzzer entry over node parsing and the engine's whole open-walk path. Not part of the
// normal build (this folder is not globbed); build it by hand with clang, e.g.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc \
//     tests/tav/newbpt/fuzz/index_fuzzer.cpp src/tav/newbpt/*.cpp src/platform/*.cpp \
//     -o index_fuzzer
// and run it on a directory of index files (any CONTACTS.IDX is a good seed).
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
