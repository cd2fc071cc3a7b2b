// libFuzzer entry over round_trip.h (its comment says what holds). Not part of the normal build
// (this folder is not globbed); tests/run_fuzzers.sh builds and runs it with clang.
#include <cstdlib>

#include "round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!interchange::fuzz::exerciseImportRoundTrip(data, size)) std::abort();
  return 0;
}
