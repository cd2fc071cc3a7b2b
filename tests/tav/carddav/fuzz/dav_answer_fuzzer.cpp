// libFuzzer entry over a server's DAV answer as the address book reads it (tests/
// run_fuzzers.sh builds and runs it; seeds in tests/fuzz_seeds/dav_answer).
#include <cstdlib>

#include "tav/carddav/fuzz/dav_answer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!carddav::fuzz::exerciseDavAnswer(data, size)) std::abort();
  return 0;
}
