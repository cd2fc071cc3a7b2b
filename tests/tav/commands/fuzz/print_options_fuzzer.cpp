// libFuzzer entry over print_options.h (its comment says what holds). Not part of the normal build
// (this folder is not globbed); tests/run_fuzzers.sh builds and runs it with clang.
#include <cstdlib>

#include "print_options.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!tav::fuzz::exercisePrintOptions(data, size)) std::abort();
  return 0;
}
