// libFuzzer entry over DOS name resolution with the drive settings (tests/run_fuzzers.sh
// builds and runs it; seeds in tests/fuzz_seeds/dos_names).
#include <cstdlib>

#include "platform/fuzz/dos_names.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!platform::fuzz::exerciseDosNames(data, size)) std::abort();
  return 0;
}
