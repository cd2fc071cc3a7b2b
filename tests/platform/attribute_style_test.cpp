#include <gtest/gtest.h>

#include "platform/attribute_style.h"

namespace platform {
namespace {

TEST(AttributeStyle, DosColoursTakeTheirAnsiNumbers) {
  // DOS: black blue green cyan red magenta brown grey; ANSI: black red green yellow blue ...
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
  for (int dos = 0; dos < 16; ++dos) EXPECT_EQ(ansiColour(dos), expected[dos]) << dos;
}

TEST(AttributeStyle, ColourAttributeSplitsIntoForegroundBackgroundAndBlink) {
  const AttributeStyle s = colourStyle(0x9E);  // blinking yellow on blue
  EXPECT_EQ(s.fg, 11);
  EXPECT_EQ(s.bg, 4);
  EXPECT_TRUE(s.bold);
  EXPECT_TRUE(s.blink);
  EXPECT_FALSE(colourStyle(0x1F).blink);
}

TEST(AttributeStyle, MonochromeReadsAttributesAsTheMonochromeAdapterDid) {
  struct Case {
    std::uint8_t attr;
    bool bold, reverse, underline, blink, invisible;
  };
  const Case cases[] = {
      {0x07, false, false, false, false, false},  // normal
      {0x0F, true, false, false, false, false},   // bright
      {0x70, false, true, false, false, false},   // reverse
      {0x01, false, false, true, false, false},   // underline
      {0x00, false, false, false, false, true},   // invisible
      {0x77, false, true, false, false, true},    // grey on grey: a blank grey bar
      {0x11, false, true, false, false, true},    // blue on blue
      {0x08, true, false, false, false, false},   // dark grey on black still shows
      {0x87, false, false, false, true, false},   // blinking
      {0x1F, true, false, false, false, false},   // white on blue: bright
      {0x71, false, true, false, false, false},   // blue on grey: reverse
  };
  for (const Case& c : cases) {
    const AttributeStyle s = monochromeStyle(c.attr);
    EXPECT_EQ(s.bold, c.bold) << int(c.attr);
    EXPECT_EQ(s.reverse, c.reverse) << int(c.attr);
    EXPECT_EQ(s.underline, c.underline) << int(c.attr);
    EXPECT_EQ(s.blink, c.blink) << int(c.attr);
    EXPECT_EQ(s.invisible, c.invisible) << int(c.attr);
  }
}

}  // namespace
}  // namespace platform
