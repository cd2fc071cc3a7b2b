// libFuzzer entry over the vcard reader's whole path (readers.h). Not part of the normal
// build (this folder is not globbed); tests/run_fuzzers.sh builds and runs it with clang.
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  interchange::fuzz::exerciseVcard(data, size);
  return 0;
}
