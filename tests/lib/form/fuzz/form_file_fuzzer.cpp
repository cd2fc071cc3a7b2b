// libFuzzer entry over the form-file loader and everything a loaded form goes through. Not
// part of the normal build (this folder is not globbed): tests/run_fuzzers.sh builds and runs
// it with clang; seeds in tests/fuzz_seeds/form_file (any .ZRK the designer saved is a good one).
#include <cstdlib>

#include "lib/form/fuzz/exercise_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!form::fuzz::exerciseFormBytes(data, size)) std::abort();
  return 0;
}
