// libFuzzer entry over the keyboard decoder fed a timed byte stream (tests/run_fuzzers.sh
// builds and runs it; seeds in tests/fuzz_seeds/key_stream).
#include <cstdlib>

#include "platform/fuzz/key_stream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!platform::fuzz::exerciseKeyStream(data, size)) std::abort();
  return 0;
}
