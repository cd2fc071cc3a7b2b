// libFuzzer entry over a name list's data file and everything the list program does with it
// (tests/run_fuzzers.sh builds and runs it; seeds in tests/fuzz_seeds/data_file).
#include <cstdlib>

#include "tav/fuzz/data_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!tav::fuzz::exerciseDataFile(data, size)) std::abort();
  return 0;
}
