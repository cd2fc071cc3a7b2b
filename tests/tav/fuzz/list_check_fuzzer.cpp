// libFuzzer entry over the list check of a data file and its index together (tests/
// run_fuzzers.sh builds and runs it; seeds in tests/fuzz_seeds/list_check).
#include <cstdlib>

#include "tav/fuzz/list_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!tav::fuzz::exerciseListCheck(data, size)) std::abort();
  return 0;
}
