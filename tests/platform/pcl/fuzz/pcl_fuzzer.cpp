// libFuzzer entry over the emulated printer: any bytes as a print job, every page checked
// against the page invariants. Not part of the normal build (this folder is not globbed);
// tests/run_fuzzers.sh builds it with clang, seeded with the golden print files.
#include <cstdlib>

#include "page_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!pcl::fuzz::exercisePrintJob(data, size)) std::abort();
  return 0;
}
