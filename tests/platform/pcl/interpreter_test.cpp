// The emulated printer's pages: a plain text job, the position stack, moves and rectangles
// held to their bounds, the page size commands, Roman-8 text, and the paper choice.
#include "platform/pcl/interpreter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fuzz/page_check.h"

namespace pcl {
namespace {

// Keeps a copy of each ejected page, so tests can look at it after the printer is gone, and checks
// the page invariants as it arrives.
class Pages final : public PageSink {
 public:
  void page(const Page& p) override {
    EXPECT_EQ(fuzz::pageProblem(p), "");
    pages.push_back(p);
  }
  std::vector<Page> pages;
};

// Finishing the job ejects a page that still has marks, so the short jobs below need no form feed.
std::vector<Page> print(const std::string& job, Paper paper = kLetter) {
  Pages sink;
  Interpreter printer(paper, sink);
  printer.feed(job);
  printer.finish();
  return sink.pages;
}

std::string textOf(const Page& p) {
  std::string s;
  for (const Glyph& g : p.glyphs) s += static_cast<char>(g.ch < 128 ? g.ch : '?');
  return s;
}

TEST(PclInterpreter, APlainJobPrintsCourierTenPitchSixtyLinesAPage) {
  std::string job;
  for (int i = 1; i <= 61; ++i) job += "L" + std::to_string(i) + "\r\n";
  job += "\f";
  const std::vector<Page> pages = print(job);
  ASSERT_EQ(pages.size(), 2u) << "60 lines, then the perforation; the form feed ejects the rest";
  const Page& first = pages[0];
  // L1 to L9 have two glyphs each and L10 to L60 three; the line ends leave no glyphs.
  ASSERT_EQ(first.glyphs.size(), 9u * 2 + 51u * 3);
  // Column 1 at 1/4 inch; the first baseline 3/4 of a line under the 1/2 inch top margin.
  EXPECT_EQ(first.glyphs[0].x, 75);
  // Positions are in 1/300 inch: 150 for the margin plus 37.5 for three quarters of a 50-unit
  // line, cut to 187.
  EXPECT_EQ(first.glyphs[0].y, 187);
  EXPECT_EQ(first.glyphs[1].x, 105) << "10 characters an inch";
  EXPECT_EQ(first.glyphs.back().y, 187 + 59 * 50) << "6 lines an inch";
  EXPECT_EQ(first.fonts[0], (FontSpec{50, false, false})) << "12 point Courier";
  EXPECT_EQ(textOf(pages[1]), "L61");
  EXPECT_EQ(pages[1].glyphs[0].y, 187);
  EXPECT_EQ(print("\f\f").size(), 2u) << "a form feed ejects even a blank page";
  // The literals are split because E is a hex digit and would otherwise join the escape \x1b.
  EXPECT_EQ(print("\x1b" "E\x1b" "E").size(), 0u) << "a reset ejects only a page with marks";
}

TEST(PclInterpreter, ThePositionStackHoldsTwentyAndRestoresInOrder) {
  std::string job;
  for (int i = 0; i < 25; ++i) job += "\x1b*p+10X\x1b&f0S";  // pushes at x + 10, ..., + 250
  Pages sink;
  Interpreter printer(kLetter, sink);
  printer.feed(job);
  EXPECT_EQ(printer.stackDepth(), kStackDepth);
  printer.feed("\x1b&f1S");
  // The cursor stood at 75 + 250 after the last move; the pop brings back the 20th push, at 75 +
  // 20 * 10.
  EXPECT_EQ(printer.cursorX(), 75 + 200) << "the 21st push was ignored, as on the printer";
  // Nineteen of these pops empty the stack, down to the first push at 75 + 10; the other eleven
  // find nothing and leave the cursor there.
  for (int i = 0; i < 30; ++i) printer.feed("\x1b&f1S");
  EXPECT_EQ(printer.stackDepth(), 0u);
  EXPECT_EQ(printer.cursorX(), 75 + 10);
}

TEST(PclInterpreter, MovesAndRectanglesStayInsideTheBounds) {
  const std::vector<Page> pages =
      print("\x1b*p-99999X\x1b*p-99999YA\x1b*p+999999999X\x1b*p+999999999Y\x1b*c99999a99999bP"
            "\x1b*p0x0Y\x1b*c999999999a999999999b0P\x1b*c0a5bP");
  ASSERT_EQ(pages.size(), 1u);
  const Page& p = pages[0];
  EXPECT_EQ(p.glyphs.size(), 1u);
  EXPECT_EQ(p.glyphs[0].x, 0) << "held at the sheet's edge";
  ASSERT_EQ(p.rects.size(), 1u) << "a rectangle wholly beyond the bounds, or empty, draws nothing";
  // This is the second rectangle, drawn from 0,0 and cut to the bounds. The first started at the
  // far corner and the third has no width.
  EXPECT_EQ(p.rects[0].x + p.rects[0].width, kMaxExtent);
}

// Jobs that once built pages beyond the bounds (each page is checked by the sink): a pitch
// with no lower bound made a cell 300,000 dots wide, and a line spacing larger than the page
// made the top margin negative and put the first line above the sheet.
TEST(PclInterpreter, PitchSpacingAndMarginsKeepEveryMarkInsideTheBounds) {
  struct Case {
    const char* job;
    std::size_t glyphs;
    float x, y;  // where the last glyph prints
  };
  const Case cases[] = {
      {"\x1b*c300a300b0P\x1b(s0.001HA", 1, 75, 187},  // the pitch held to the widest cell
      {"\x1b&k99999HAB", 2, 75 + 840, 187},            // HMI held to 336/120 inch
      // The top margin held at 0; the first line then falls below the 30 inches: not printed.
      {"\x1b&l8880c\x1b&l2pA\f", 0, 0, 0},
      // A cell that would reach past the bound is not printed; the next one is.
      {"\x1b*p8990X\x1b*p8990YA\x1b(s0.001H\x1b*p0x0YB", 1, 75, 150},
  };
  for (const Case& c : cases) {
    const std::vector<Page> pages = print(c.job);
    ASSERT_EQ(pages.size(), 1u) << c.job;
    const Page& p = pages[0];
    ASSERT_EQ(p.glyphs.size(), c.glyphs) << c.job;
    if (c.glyphs > 0) {
      EXPECT_EQ(p.glyphs.back().x, c.x) << c.job;
      EXPECT_EQ(p.glyphs.back().y, c.y) << c.job;
    }
    EXPECT_LE(p.right, kMaxExtent) << c.job;
    EXPECT_LE(p.bottom, kMaxExtent) << c.job;
  }
}

TEST(PclInterpreter, APageKeepsABoundedNumberOfMarks) {
  // The size is set once and stays for each fill that follows, so every later command is one more
  // 1 by 1 rectangle.
  std::string job = "\x1b*c1a1b";
  job.reserve(kMaxRects * 6);
  for (std::size_t i = 0; i < kMaxRects + 10; ++i) job += "\x1b*c0P";
  const std::vector<Page> pages = print(job);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].rects.size(), kMaxRects);
  EXPECT_EQ(pages[0].dropped, 10u);
}

TEST(PclInterpreter, PageCommands) {
  const std::vector<Page> landscape = print("\x1b&l1OX");
  ASSERT_EQ(landscape.size(), 1u);
  // Letter is 2550 by 3300 units upright; landscape swaps the two.
  EXPECT_EQ(landscape[0].width, 3300);
  EXPECT_EQ(landscape[0].height, 2550);
  EXPECT_EQ(landscape[0].glyphs[0].x, 60) << "the landscape logical page starts 0.2 inch in";

  const std::vector<Page> a4 = print("X", kA4);
  EXPECT_EQ(a4[0].width, 2480);
  EXPECT_EQ(print("\x1b&l26AX")[0].height, 3508) << "the paper size command";

  // A 70-line form as the programs frame it stays on one page, longer than the sheet.
  std::string tall = "\x1b" "E\x1b&l0O\x1b&l73p70F\x1b(8U\x1b&l2E\x1b&a0R";
  for (int i = 1; i <= 70; ++i) tall += "x\r\n";
  // The closing reset ejects the page because it has marks; the opening one found a blank page and
  // ejected nothing.
  tall += "\x1b" "E";
  const std::vector<Page> pages = print(tall);
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_EQ(pages[0].glyphs.size(), 70u);
  // A top margin of two lines puts the first baseline at 100 + 37. The last is at 3587, past the
  // 3300 units of a letter sheet, yet no second page begins.
  EXPECT_EQ(pages[0].glyphs.back().y, 137 + 69 * 50);

  // Decipoints, columns and rows.
  const std::vector<Page> moved = print("\x1b&a10C\x1b&a2RA\x1b&a+720HB\x1b&a-1RC");
  ASSERT_EQ(moved[0].glyphs.size(), 3u);
  EXPECT_EQ(moved[0].glyphs[0].x, 75 + 300);
  EXPECT_EQ(moved[0].glyphs[0].y, 187 + 100);
  // A started at column 10, 75 + 10 * 30, and moved the cursor on by its own 30 before the
  // relative move of 300.
  EXPECT_EQ(moved[0].glyphs[1].x, 75 + 330 + 300) << "720 decipoints are an inch";
  EXPECT_EQ(moved[0].glyphs[2].y, 187 + 50);
}

TEST(PclInterpreter, TextInRomanEightIsUnicode) {
  const std::vector<Page> pages = print("\x1b(8U\xC5\xB4\xFC\xBB\x90\xFF." "\x1b(0N\xE9");
  ASSERT_EQ(pages.size(), 1u);
  std::u32string text;
  for (const Glyph& g : pages[0].glyphs) text += g.ch;
  EXPECT_EQ(text, U"\u00E9\u00C7\u25A0\u00A3.\u00E9")
      << "128-159 print nothing; 255 is a blank cell";
  // Four glyphs and the blank cell come before the full stop; 0x90 took no cell, or it would stand
  // at 75 + 6 * 30.
  EXPECT_EQ(pages[0].glyphs[4].x, 75 + 5 * 30) << "the undefined 255 still took its cell";
}

// A job that selects no set, a reset, and ESC ( 10U read code page 437 (PC-8): lines, shades
// and the PC's letters, 128-159 among them; ESC ( 8U switches to Roman-8.
TEST(PclInterpreter, AJobWithoutASymbolSetIsReadAsPcEight) {
  struct Case {
    const char* what;
    std::string bytes;
    std::u32string text;
  };
  const std::vector<Case> cases = {
      {"no set selected", "\xDA\xC4\xBF\x81\x82\xE1\xB0", U"\u250C\u2500\u2510\u00FC\u00E9\u00DF\u2591"},
      {"PC-8 selected after Roman-8", "\x1b(8U\x1b(10U\x81\x9A", U"\u00FC\u00DC"},
      {"a reset goes back to PC-8", "\x1b(8U\x1b" "E\x81", U"\u00FC"},
      {"Roman-8 selected", "\x1b(8U\x81\xCF", U"\u00FC"},
  };
  for (const Case& c : cases) {
    const std::vector<Page> pages = print(c.bytes);
    ASSERT_EQ(pages.size(), 1u) << c.what;
    std::u32string text;
    for (const Glyph& g : pages[0].glyphs) text += g.ch;
    EXPECT_EQ(text, c.text) << c.what;
  }
}

TEST(PclPaper, TheSettingThenTheSystemFileThenTheLocale) {
  struct Case {
    std::string setting, file;
    int localeMm;
    const char* paper;
  };
  // Case and surrounding blanks don't matter, and a # line in the file is skipped. An unknown
  // setting such as tabloid falls through to the next source, and letter is the answer when
  // nothing decides. The locale gives a sheet height in millimetres: 297 is A4, 279 letter.
  const Case cases[] = {
      {"", "", 0, "letter"},
      {"A4", "", 0, "a4"},
      {" a4\n", "letter\n", 0, "a4"},
      {"", "# the system's paper\na4\n", 0, "a4"},
      {"", "letter\n", 297, "letter"},
      {"", "", 297, "a4"},
      {"", "", 279, "letter"},
      {"tabloid", "", 297, "a4"},
  };
  for (const Case& c : cases) {
    EXPECT_STREQ(choosePaper(c.setting, c.file, c.localeMm).name, c.paper)
        << c.setting << " / " << c.file << " / " << c.localeMm;
  }
}

}  // namespace
}  // namespace pcl
