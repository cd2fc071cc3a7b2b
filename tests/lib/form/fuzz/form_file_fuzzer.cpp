// libFuzzer entry over the form-file loader and everything a loaded form goes through. Not
// part of the normal build (this folder is not globbed); build it by hand with clang, e.g.
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc -Itests \
//     tests/lib/form/fuzz/form_file_fuzzer.cpp src/lib/form/*.cpp src/lib/screen/*.cpp \
//     src/platform/*.cpp -o form_file_fuzzer
// and run it on a directory of form files (any .ZRK the designer saved is a good seed).
#include <cstdlib>

#include "lib/form/fuzz/exercise_form.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (!form::fuzz::exerciseFormBytes(data, size)) std::abort();
  return 0;
}
