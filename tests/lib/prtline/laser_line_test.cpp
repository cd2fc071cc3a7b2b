// LASERLN's bytes: the framing of a line, runs, shades, spans, font markers, and the cursor
// bookkeeping of every graphic character.
#include "lib/prtline/laser_line.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "lib/prtline/laser_glyphs.h"
#include "pcl_walk.h"
#include "test_text.h"

namespace prtline {
namespace {

using namespace std::string_literals;

// PCL commands, each preceded by ESC.
std::string esc(std::initializer_list<const char*> commands) {
  // The s suffix makes the ESC literal a std::string, so the + concatenates; two plain character
  // pointers could not be added.
  std::string out;
  for (const char* c : commands) out += "\x1b"s + c;
  return out;
}

using test::chars;

// The &f0S pushes the position at the start of the line, before the font selection and all
// graphics. kPop returns there, so the text pass runs over the same cells and prints a blank
// wherever a graphic was drawn.
const std::string kLineStart = esc({"&f0S", "(8U", "(s0p10h12v0s0b3T"});
const std::string kPop = esc({"&f1S"});

PrinterCodes boldCodes() {
  PrinterCodes codes = blankPrinterCodes();
  // Index 3 belongs to character 149, as 147 selects entry 1. With 2 blanks before and 33 after
  // the 5-byte code, the entry is 40 characters long, and the expected bytes show those blanks are
  // dropped. Character 150 falls on entry 4, which stays blank.
  codes[3] = "  \x1b(s3B" + std::string(33, ' ');  // written with blanks around it
  return codes;
}

TEST(LaserLine, EdgeCasesAsExactBytes) {
  struct Case {
    const char* what;
    std::string line;
    std::string bytes;
  };
  // Drawing a rectangle leaves the cursor in place, so both strokes start at (14, -16): one runs
  // right to the cell edge at 30, the other 30 dots down. The moves add up to 14 + 16 = 30 across
  // and -16 + 16 = 0 down, one cell along the baseline.
  const std::string box218 = esc({"*p+14x-16Y", "*c16a3bP", "*c3a30bP", "*p+16x+16Y"});
  const std::string box191 = esc({"*p-16Y", "*c14a3bP", "*p+14X", "*c3a30bP", "*p+16x+16Y"});
  // A closed area is one cell wider than what it covers and starts 15 dots to the left: three
  // shades give 3 * 30 + 30 = 120, the eight-character span 8 * 30 + 30 = 270. Its own push and
  // pop restore the cursor, so the blanks after it do the advancing, one for each position.
  const std::vector<Case> cases = {
      {"an empty line is CR LF only", "", "\r\n"},
      {"box top: corner, run of two, corner", chars({218, 196, 196, 191}),
       kLineStart + box218 + esc({"*p-16Y", "*c60a3bP", "*p+60x+16Y"}) + box191 + kPop +
           "    \r\n"},
      {"five 196 at the line end: a run of four, then one", std::string(5, '\xC4'),
       kLineStart + esc({"*p-16Y", "*c120a3bP", "*p+120x+16Y"}) +
           esc({"*p-16Y", "*c30a3bP", "*p+30x+16Y"}) + kPop + "     \r\n"},
      {"three 177 in the middle: one area 120 wide at 25 %", "A" + chars({177, 177, 177}) + "B",
       kLineStart + " " + esc({"&f0S", "*p-15x-63Y", "*c120a100b25g2P", "&f1S"}) + "   " + " " +
           kPop + "A   B\r\n"},
      {"the eight-character span", chars({240, 176}) + "HELLO" + chars({240}),
       kLineStart + esc({"&f0S", "*p-15x-63Y", "*c270a100b8g2P", "&f1S"}) + "        " + kPop +
           "  HELLO \r\n"},
      {"an unclosed marker shades one cell width, and opens nothing",
       chars({240}) + "AB" + chars({176}),
       kLineStart + esc({"&f0S", "*p-15x-63Y", "*c30a100b8g2P", "&f1S"}) + "   " +
           esc({"&f0S", "*p-15x-63Y", "*c60a100b8g2P", "&f1S"}) + " " + kPop + " AB \r\n"},
      {"a pair without shade from the first on: no area at all",
       chars({178, 240}) + "A" + chars({240}) + "B" + chars({240}),
       kLineStart + esc({"&f0S", "*p-15x-63Y", "*c60a100b40g2P", "&f1S"}) + " " + "     " + kPop +
           "  A B \r\n"},
      {"the span's darkness from a shade beyond its closing marker",
       chars({240}) + "AB" + chars({240, 177}),
       kLineStart + esc({"&f0S", "*p-15x-63Y", "*c150a100b25g2P", "&f1S"}) + "    " +
           esc({"&f0S", "*p-15x-63Y", "*c60a100b25g2P", "&f1S"}) + " " + kPop + " AB  \r\n"},
      {"font marker 3 sends its code without blanks, then a blank", "A" + chars({149}) + "BOLD",
       kLineStart + "      " + kPop + "A\x1b(s3B BOLD\r\n"},
      {"a font marker without a code prints its blank only", "A" + chars({150}) + "B",
       kLineStart + "   " + kPop + "A B\r\n"},
      {"control characters go as they are, the letters above 127 in Roman-8",
       "\x1b\x0c" + chars({0, 250, 255, 224}),
       kLineStart + "      " + kPop + "\x1b\x0c"s + chars({0, 0xF2, 0xA0}) + "a\r\n"},
  };
  const PrinterCodes codes = boldCodes();
  for (const Case& c : cases) {
    EXPECT_EQ(renderLaserLine(c.line, codes), c.bytes) << c.what;
  }
}

TEST(LaserLine, EveryLineStartsInTheBaseFont) {
  // A bold code on one line does not carry over: the next line selects the base font first.
  const PrinterCodes codes = boldCodes();
  // Only the prefix is compared, because the bold code itself comes later, in the text pass.
  EXPECT_EQ(renderLaserLine(chars({149}) + "X", codes).substr(0, kLineStart.size()), kLineStart);
  EXPECT_EQ(renderLaserLine("plain", codes).substr(0, kLineStart.size()), kLineStart);
}

TEST(LaserLine, RunsOfEveryRunCharacter) {
  struct Case {
    int code;
    std::string run3;  // the commands for a run of three
  };
  // Rules and blocks are exactly 3 * 30 = 90 dots wide and move the cursor themselves, while
  // shades need 120 dots and three blanks. For 205 the vertical moves are -21 + 10 + 11 = 0. The
  // lower half block 220 starts at -11, just where the 25 dots of 223 from -36 end.
  const std::vector<Case> cases = {
      {196, esc({"*p-16Y", "*c90a3bP", "*p+90x+16Y"})},
      {205, esc({"*p-21Y", "*c90a3bP", "*p+10Y", "*c90a3bP", "*p+90x+11Y"})},
      {219, esc({"*p-36Y", "*c90a50bP", "*p+90x+36Y"})},
      {220, esc({"*p-11Y", "*c90a25bP", "*p+90x+11Y"})},
      {223, esc({"*p-36Y", "*c90a25bP", "*p+90x+36Y"})},
      {176, esc({"&f0S", "*p-15x-63Y", "*c120a100b8g2P", "&f1S"}) + "   "},
      {178, esc({"&f0S", "*p-15x-63Y", "*c120a100b40g2P", "&f1S"}) + "   "},
  };
  for (const Case& c : cases) {
    // Three in the middle of a line join; a different neighbour ends the run.
    const std::string line = "A" + std::string(3, static_cast<char>(c.code)) + "B";
    // The blanks on either side of the run are the graphics pass stepping over A and B.
    EXPECT_EQ(renderLaserLine(line, blankPrinterCodes()),
              kLineStart + " " + c.run3 + " " + kPop + "A   B\r\n")
        << c.code;
  }
}

TEST(LaserLine, SingleCharactersThatDoNotEndFlushKeepTheirSizes) {
  EXPECT_EQ(singleGlyph(186), esc({"*p+9x-36Y", "*c3a50bP", "*p+10x", "*c3a50bP", "*p+11x+36Y"}));
  EXPECT_NE(singleGlyph(204).find("\x1b*c3a19bP"), std::string::npos);
  // The strokes of 210 run from -16 to 19, five dots below the full block's lower edge at 14.
  // Those of 212 start at 14 and are 21 wide, so they reach 35, five dots into the next cell. The
  // cursor still ends at 30 in both.
  EXPECT_EQ(singleGlyph(210),
            esc({"*p-16Y", "*c30a3bP", "*p+9X", "*c3a35bP", "*p+10X", "*c3a35bP", "*p+11x+16Y"}));
  EXPECT_EQ(singleGlyph(212), esc({"*p+14x-36Y", "*c3a28bP", "*p+15Y", "*c21a3bP", "*p+10Y",
                                   "*c21a3bP", "*p+16x+11Y"}));
  for (int c = 0; c < 256; ++c) {
    // The codes left out here, 196, 205, 219, 220, 223 and the shades 176 to 178, are drawn as
    // runs or areas, so singleGlyph returns an empty string for them.
    const bool drawnAlone = (c >= 179 && c <= 218 && c != 196 && c != 205) || c == 221 || c == 222;
    EXPECT_EQ(singleGlyph(static_cast<unsigned char>(c)).empty(), !drawnAlone) << c;
  }
}

// Whatever a line holds, the graphics pass moves exactly one cell per position and comes back
// to the baseline; the position stack never holds more than the line start and one fill.
TEST(LaserLine, EveryGraphicCharacterAdvancesOneCellPerPosition) {
  std::vector<std::string> lines;
  for (int c = 176; c <= 223; ++c) {
    for (int n : {1, 2, 5})
      lines.push_back("x" + std::string(static_cast<std::size_t>(n), static_cast<char>(c)));
    // Without the leading x the run also starts in the first column.
    lines.push_back(std::string(4, static_cast<char>(c)));  // a run that ends the line
  }
  // This mixes a closed span, a rule run and an unclosed marker with a shade after it; the next
  // line has a span without shade followed by an empty one.
  lines.push_back(chars({240, 177, 'a', 240, 196, 196, 240, 178}));
  lines.push_back(chars({240, 'a', 240, 240, 240}));
  std::string every;
  for (int c = 1; c < 256; ++c) every += static_cast<char>(c);
  lines.push_back(every);
  for (const std::string& line : lines) {
    const test::LineWalk w = test::walkLaserLine(renderLaserLine(line, boldCodes()));
    // The walker stops at the first error and leaves the end position unset, so the checks below
    // make sense only when this one passes.
    ASSERT_EQ(w.error, "") << testing::PrintToString(line);
    // The end is taken just before the last pop, so the blanks after a fill count too. For the
    // line of all 255 codes it must be 30 * 255 = 7650; a glyph that moved too far would shift
    // every graphic after it.
    EXPECT_EQ(w.graphicsEndX, 30 * static_cast<int>(line.size())) << testing::PrintToString(line);
    EXPECT_EQ(w.graphicsEndY, 0) << testing::PrintToString(line);
    EXPECT_LE(w.deepestStack, 2);
    for (const test::Area& a : w.areas) {
      // The walker starts each area at zero size, so a fill command that lacks its width or height
      // is caught here.
      EXPECT_GT(a.width, 0);
      EXPECT_GT(a.height, 0);
    }
  }
}

}  // namespace
}  // namespace prtline
