// The character model: classes of cells, the five line styles, shades, font markers, the
// typing sets, the offered sizes, the colours and glyph texts.
#include <gtest/gtest.h>

#include <vector>

#include "lib/form/char_classes.h"
#include "lib/form/display_colours.h"
#include "lib/form/form_sizes.h"
#include "lib/form/glyph_text.h"
#include "lib/form/line_styles.h"
#include "lib/form/typing_sets.h"

namespace form {
namespace {

// Both ends of a range are inclusive. The rows run without a gap from 0 to 223 and then name 240
// and 250 singly, so moving one class edge by a single code fails here.
TEST(CharClasses, EveryCodeHasTheClassOfItsRange) {
  struct Case {
    int from, to;
    CharClass cls;
  };
  const std::vector<Case> cases = {
      {32, 126, CharClass::Text},           {179, 218, CharClass::LineDrawing},
      {219, 223, CharClass::SolidBlock},    {176, 178, CharClass::Shade},
      {240, 240, CharClass::ContinuousShade}, {147, 166, CharClass::FontMarker},
      {250, 250, CharClass::FieldMarker},   {0, 31, CharClass::Other},
      {127, 146, CharClass::Other},         {167, 175, CharClass::Other},
  };
  for (const Case& c : cases) {
    for (int code = c.from; code <= c.to; ++code) {
      EXPECT_EQ(classOf(static_cast<unsigned char>(code)), c.cls) << code;
    }
  }
}

// The test goes by the code, not the class: 127 is CharClass::Other yet counts as a boundary,
// while the text codes up to 126 do not.
TEST(CharClasses, BoxBoundaryIsEveryCodeFrom127) {
  for (int code : {240, 250, 147, 166, 179, 196, 218, 219, 176, 127, 255}) {
    EXPECT_TRUE(isBoxBoundary(static_cast<unsigned char>(code))) << code;
  }
  for (int code : {126, 32, 65, 38}) EXPECT_FALSE(isBoxBoundary(static_cast<unsigned char>(code)));
}

// Marker n is code 146 + n, so 1 gives 147 and 20 gives 166. The reverse lookup answers 0 for the
// codes next to the range, and 0 is no marker's number.
TEST(CharClasses, FontMarkersNumberOneToTwenty) {
  EXPECT_EQ(fontMarker(1), 147);
  EXPECT_EQ(fontMarker(20), 166);
  EXPECT_EQ(fontMarkerNumber(147), 1);
  EXPECT_EQ(fontMarkerNumber(166), 20);
  EXPECT_EQ(fontMarkerNumber(146), 0);
  EXPECT_EQ(fontMarkerNumber(167), 0);
}

TEST(Shades, ThreeStepsReturnToLight) {
  unsigned char s = kLightShade;
  s = nextShade(s);
  EXPECT_EQ(s, kMediumShade);
  s = nextShade(s);
  EXPECT_EQ(s, kDarkShade);
  s = nextShade(s);
  EXPECT_EQ(s, kLightShade);
  // A character that is no shade starts the cycle at light.
  EXPECT_EQ(nextShade('x'), kLightShade);
}

// Each array is in role order, from kTopLeft first to kCross last. The top and bottom edges have
// separate entries because style 5 needs them: 223 fills the upper half of a cell and 220 the
// lower, whereas styles 1 to 4 use the same code for both.
TEST(LineStyles, RoleCharactersOfEachStyle) {
  EXPECT_EQ(lineStyleChars(1), (LineChars{218, 196, 191, 179, 192, 196, 217, 195, 194, 193, 180, 197}));
  EXPECT_EQ(lineStyleChars(2), (LineChars{201, 205, 187, 186, 200, 205, 188, 204, 203, 202, 185, 206}));
  EXPECT_EQ(lineStyleChars(3), (LineChars{213, 205, 184, 179, 212, 205, 190, 198, 209, 207, 181, 216}));
  EXPECT_EQ(lineStyleChars(4), (LineChars{214, 196, 183, 186, 211, 196, 189, 199, 210, 208, 182, 215}));
  EXPECT_EQ(lineStyleChars(5), (LineChars{219, 223, 219, 219, 219, 220, 219, 219, 219, 219, 219, 219}));
  // 0 is not a style number and falls back to style 1.
  EXPECT_EQ(lineStyleChars(0), lineStyleChars(1));
  // Every character of every style is a line or block character.
  for (int s = 1; s <= kLineStyles; ++s) {
    for (unsigned char c : lineStyleChars(s)) {
      EXPECT_TRUE(classOf(c) == CharClass::LineDrawing || classOf(c) == CharClass::SolidBlock);
    }
  }
}

// A new LineStyle starts at style 1, so the first press gives 2 and the fifth wraps from 5 to 1.
// chars() has to follow number() at each step.
TEST(LineStyles, FivePressesReturnToStyleOne) {
  LineStyle style;
  std::vector<int> seen;
  for (int i = 0; i < 5; ++i) {
    style.next();
    seen.push_back(style.number());
    EXPECT_EQ(style.chars(), lineStyleChars(style.number()));
  }
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 1}));
  EXPECT_EQ(style.role(kTopLeft), 218);
  EXPECT_EQ(style.role(kCross), 197);
}

TEST(TypingSets, TextNumericAndFileNameSets) {
  const std::string& text = textTypingSet();
  EXPECT_EQ(text.substr(0, 15), " 1234567890.,$-");
  EXPECT_EQ(text.back(), '"');
  EXPECT_NE(text.find('\\'), std::string::npos);
  EXPECT_NE(text.find('~'), std::string::npos);
  EXPECT_EQ(text.size(), 95u);  // every printable ASCII character
  // The quote belongs to the numeric set too, at its end as in the text set.
  EXPECT_EQ(numericTypingSet(), " 1234567890.,$-\"");
  const std::string& file = fileNameTypingSet();
  EXPECT_EQ(file.find(' '), std::string::npos);
  EXPECT_EQ(file.find('"'), std::string::npos);
  // 93 is the 95 of the text set less the blank and the quote.
  EXPECT_EQ(file.size(), 93u);
  EXPECT_EQ(file.substr(0, 3), "123");
}

TEST(FormSizes, OfferedSizes) {
  EXPECT_EQ(offeredFormSize(1), (FormSize{60, 80}));
  EXPECT_EQ(offeredFormSize(2), (FormSize{80, 80}));
  EXPECT_EQ(offeredFormSize(3), (FormSize{60, 132}));
  EXPECT_EQ(offeredFormSize(4), (FormSize{48, 106}));
  EXPECT_EQ(offeredFormSize(5), (FormSize{48, 136}));
  // Numbers outside 1 to 5 give no size, so a caller has to test the result before using it.
  EXPECT_FALSE(offeredFormSize(6));
  EXPECT_FALSE(offeredFormSize(0));
}

// The switch is looked for inside each argument, in either case and at any place, so "y/Mz"
// counts. Arguments are not joined: "/" followed by "M" leaves the display blue.
TEST(DisplayColours, BlueOnlyOnAColourDisplayWithoutSlashM) {
  struct Case {
    int vidType;
    std::vector<std::string> args;
    int background;
  };
  const std::vector<Case> cases = {
      {7, {}, 1},           {3, {}, 1},          {2, {}, 0},           {1, {}, 0},
      {7, {"/M"}, 0},       {7, {"/m"}, 0},      {7, {"  /m"}, 0},     {7, {"x", "y/Mz"}, 0},
      {7, {"/N"}, 1},       {7, {"/", "M"}, 1},
  };
  for (const Case& c : cases) {
    const DisplayColours d = chooseColours(c.vidType, asksMonochrome(c.args));
    EXPECT_EQ(d.background, c.background) << c.vidType << " " << c.args.size();
  }
  // An attribute is background * 16 + foreground: blue with bright white is 1 * 16 + 15 = 31, and
  // its reverse, blue on light grey, is 7 * 16 + 1 = 113.
  EXPECT_EQ((DisplayColours{1}.normal()), 31);
  EXPECT_EQ((DisplayColours{1}.reverse()), 113);
  EXPECT_EQ((DisplayColours{0}.normal()), 15);
  EXPECT_EQ((DisplayColours{0}.reverse()), 112);
}

TEST(GlyphText, GlyphsBecomeTheirCodes) {
  EXPECT_EQ(glyphText("a┌─┐░"), "a\xDA\xC4\xBF\xB0");
  EXPECT_EQ(glyphText("↕◄►▲▼"), "\x12\x11\x10\x1E\x1F");
  EXPECT_EQ(glyphText("ô₧ª"), "\x93\x9E\xA6");
  EXPECT_EQ(glyphText("€"), "?");           // no code page 437 code
  // Two bytes of a three-byte UTF-8 sequence give one question mark, not one for each byte.
  EXPECT_EQ(glyphText("a\xE2\x94"), "a?");  // broken at the end
  // 0xFF cannot start a UTF-8 sequence, and the text after it is still read. The literal is split
  // because "b" would otherwise be taken as a further hex digit.
  EXPECT_EQ(glyphText("\xFF" "b"), "?b");
}

}  // namespace
}  // namespace form
