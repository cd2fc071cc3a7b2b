// libFuzzer entry over sync_state.h (its comment says what holds). Not part of the normal build
// (this folder is not globbed); tests/run_fuzzers.sh builds and runs it with clang.
#include <cstdlib>

#include "sync_state.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!tav::sync::fuzz::exerciseState(data, size)) std::abort();
  return 0;
}
