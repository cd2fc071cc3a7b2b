// libFuzzer entry over the file picker's listing of a generated directory tree (tests/
// run_fuzzers.sh builds and runs it; seeds in tests/fuzz_seeds/pick_file).
#include <cstdlib>

#include "lib/direct/fuzz/pick_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!direct::fuzz::exercisePickFile(data, size)) std::abort();
  return 0;
}
