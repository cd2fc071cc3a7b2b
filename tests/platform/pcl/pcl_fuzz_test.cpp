// The printer emulation's fuzz entry in the normal run: the golden print files and their
// mutations, whole and cut, drawn to PDF; and the inputs the longer runs found.
#include <gtest/gtest.h>

#include "fuzz/feed.h"
#include "fuzz/page_check.h"

namespace pcl {
namespace {

bool exerciseWithFonts(const std::uint8_t* data, std::size_t size) {
  static const std::optional<FontFiles> fonts = findFontFiles();
  return fuzz::exercisePrintJob(data, size, fonts ? &*fonts : nullptr);
}

TEST(PclFuzz, SeedsAndMutationsKeepThePageInvariantsWholeAndCut) {
  fuzzsupport::feedSeedsAndMutations("pcl", 600, 16384, exerciseWithFonts);
}

TEST(PclFuzz, FoundInputs) {
  for (const std::string& job : {
           std::string("\x1b&l8880c\x1b&l2pA"),           // the first line above the sheet
           std::string("\x1b*c300a300b0P\x1b(s0.001HA"),  // a cell 300,000 dots wide
       }) {
    EXPECT_TRUE(exerciseWithFonts(reinterpret_cast<const std::uint8_t*>(job.data()), job.size()))
        << fuzzsupport::hex(job);
  }
}

}  // namespace
}  // namespace pcl
