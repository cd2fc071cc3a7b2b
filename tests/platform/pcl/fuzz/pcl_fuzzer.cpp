// libFuzzer entry over the emulated printer: any bytes as a print job, whole and cut in two,
// every page checked against the page invariants, the two compared, and the pages drawn by
// the PDF renderer. Not part of the normal build (this folder is not globbed);
// tests/run_fuzzers.sh builds it with clang, seeded with the golden print files.
#include <cstdlib>

#include "page_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::optional<pcl::FontFiles> fonts = pcl::findFontFiles();
  if (!pcl::fuzz::exercisePrintJob(data, size, fonts ? &*fonts : nullptr)) std::abort();
  return 0;
}
