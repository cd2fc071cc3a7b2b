// libFuzzer entry over the control-code file ZRK.CFG: the code table of both programs and the
// designer's F7 list (tests/run_fuzzers.sh builds and runs it; seeds in
// tests/fuzz_seeds/code_file).
#include <cstdlib>

#include "lib/prtline/fuzz/code_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!prtline::fuzz::exerciseCodeFile(data, size)) std::abort();
  return 0;
}
