// NAMEHEAD: the name screen's frame as it looks, with the count and the two masks.
#include <gtest/gtest.h>

#include "support/headless.h"
#include "tav/list/list_file.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

// Draws the name screen's frame once on a headless machine and compares chosen rows, character by
// character, with the expected picture, then checks the colour of one row.
TEST(NameHead, TheFrameTheLabelsTheCountAndTheMasks) {
  testsupport::HeadlessMachine hm;
  // Two arguments can be traced in the result: 42 is the count in the top border and 31 the
  // attribute found across row 19. The masks appear in that row with their dots still unfilled.
  NAMEHEAD(15, 1, 31, 42, 0, defaultPhoneMask(), defaultMailMask());
  const platform::Frame f = hm.screen();
  EXPECT_EQ(f.rowUtf8(2, 1, 1), "┌");
  EXPECT_EQ(f.rowUtf8(2, 58, 76), "┤42 Existing Names─");
  EXPECT_EQ(f.rowUtf8(8), "├──────────────────────────┬┤First & MI──────────────┤Last─────────────────────┤");
  EXPECT_EQ(f.rowUtf8(9), "│                   Name   │                         │                         │");
  EXPECT_EQ(f.rowUtf8(17), "│             City│State   │                                              │    │");
  EXPECT_EQ(f.rowUtf8(19), "│     Zip Code│Phone│Key   │ ·····-···· │    │ (···) ···-···· │     │          │");
  EXPECT_EQ(f.rowUtf8(23), "│     Comment│Salutation   │                               │                   │");
  EXPECT_EQ(f.rowUtf8(24), "└──────────────────────────┴───────────────────────────────┴───────────────────┘");
  EXPECT_EQ(f.rowUtf8(3), "│" + std::string(78, ' ') + "│");
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(f.attr(19, c), 31) << c;
}

}  // namespace
}  // namespace tav
