// libFuzzer entry over the settings read from the environment (tests/run_fuzzers.sh builds
// and runs it; seeds in tests/fuzz_seeds/settings).
#include <cstdlib>

#include "platform/fuzz/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!platform::fuzz::exerciseSettings(data, size)) std::abort();
  return 0;
}
