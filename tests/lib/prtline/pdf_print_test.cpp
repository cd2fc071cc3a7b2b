// Print runs on LPT1 as a PDF, framed as the programs frame them: a landscape form, the Other
// and Translate modes as plain text jobs, and font markers whose codes select bold, italic,
// 16.67 pitch and a code the emulated printer does not know.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "lib/form/glyph_text.h"
#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "platform/machine.h"
#include "platform/pcl/interpreter.h"
#include "support/headless.h"
#include "support/pdf_probe.h"
#include "support/temp_dir.h"

namespace prtline {
namespace {

namespace fs = std::filesystem;

constexpr double kPointsPerDot = 72.0 / 300.0;

std::string row(const std::string& glyphs) {
  std::string r = form::glyphText(glyphs);
  r.resize(200, ' ');
  return r;
}

// Prints rows as one run in mode to destination (a landscape page when asked).
void printRun(const std::string& destination, const std::vector<std::string>& rows,
              const std::string& mode, const PrinterCodes& codes, bool landscape = false) {
  platform::MachineSettings settings;
  settings.printer = destination;
  testsupport::HeadlessMachine hm("", settings);
  const PrintRun run;
  if (mode == "L") {
    sendLaserJobStart(Program::Designer, static_cast<int>(rows.size()));
    if (landscape) sendLandscape();
    sendLaserJobSetup();
  }
  for (const std::string& r : rows) printFormLine(r, mode, codes, Program::Designer);
  endPrintJob(mode);
}

class PdfPrint : public ::testing::Test {
 protected:
  PdfPrint() { ::setenv("ZOR_PAPER", "letter", 1); }
  ~PdfPrint() override { ::unsetenv("ZOR_PAPER"); }
  std::string pdf() const { return (dir.path() / "run.pdf").string(); }
  testsupport::TempDir dir;
};

TEST_F(PdfPrint, ALandscapeFormIsALandscapePageScaledToFitWhenWider) {
  std::string line = "╔";
  for (int i = 0; i < 134; ++i) line += "═";
  line += "╗";
  printRun(pdf(), {row(line), row("║Left" + std::string(126, ' ') + "Right║")}, "L",
           blankPrinterCodes(), true);
  ASSERT_EQ(testsupport::pdfPages(pdf()), 1);
  const testsupport::GreyBitmap page = testsupport::pdfBitmap(pdf(), 1, 100, dir.path());
  EXPECT_EQ(page.width, 1100) << "11 inches across";
  EXPECT_EQ(page.height, 850);
  // 136 columns from 0.2 inch do not fit 11 inches: the page is drawn smaller, whole.
  const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf());
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[1].text, "Right");
  EXPECT_LT(words[1].xMax, (3300 - 60) * kPointsPerDot);
  const double scale = (words[1].xMin - words[0].xMin) / (130 * 30 * kPointsPerDot);
  EXPECT_NEAR(scale, (3300.0 - 60) / (60 + 136 * 30), 0.01);
  EXPECT_NEAR(words[0].xMin, (60 + 30) * kPointsPerDot * scale, 0.3);
}

TEST_F(PdfPrint, OtherAndTranslateAreTextJobsOnTheCharacterGrid) {
  for (const std::string mode : {"O", "T"}) {
    SCOPED_TRACE(mode);
    printRun(pdf(), {row("┌───┐"), row("│Box│ total"), row("└───┘")}, mode, blankPrinterCodes());
    ASSERT_EQ(testsupport::pdfPages(pdf()), 1) << "the form feed ejects the one page";
    const std::vector<testsupport::PdfWord> words = testsupport::pdfWords(pdf());
    const auto total = std::find_if(words.begin(), words.end(),
                                    [](const auto& w) { return w.text == "total"; });
    ASSERT_NE(total, words.end());
    // Column 7 of the second line: 1/4 inch + 6 tenths; the top margin 1/2 inch.
    EXPECT_NEAR(total->xMin, 18 + 6 * 7.2, 0.3);
    EXPECT_LT(total->yMin, (187 + 50) * kPointsPerDot);
    EXPECT_GT(total->yMax, (187 + 50) * kPointsPerDot);
    const std::string text = testsupport::pdfText(pdf());
    if (mode == "T") {
      EXPECT_NE(text.find("+---+"), std::string::npos) << text;
      EXPECT_NE(text.find("|Box|"), std::string::npos) << text;
    } else {
      // A job that selects no symbol set is read as PC-8: the lines print as lines.
      EXPECT_NE(text.find("┌───┐"), std::string::npos) << text;
      EXPECT_NE(text.find("│Box│"), std::string::npos) << text;
    }
  }
}

// The dark runs (grey below 128) of the bitmap along row y (across) or column x (down), as
// the first and last pixel of each.
std::vector<std::pair<int, int>> darkRuns(const testsupport::GreyBitmap& b, int at, bool across) {
  std::vector<std::pair<int, int>> runs;
  const int n = across ? b.width : b.height;
  for (int i = 0; i < n; ++i) {
    const int grey = across ? b.at(i, at) : b.at(at, i);
    const bool dark = grey >= 0 && grey < 128;
    if (dark && (runs.empty() || runs.back().second != i - 1)) runs.push_back({i, i});
    if (dark) runs.back().second = i;
  }
  return runs;
}

TEST_F(PdfPrint, AShadeInTheFormsLastColumnLeavesEveryRuleWhereItIs) {
  // A box over all 80 columns; below it, one page with a line of shade across them all (its
  // area overhangs column 80 by half a cell, into the printer's unprintable edge) and one
  // without.
  const auto repeat = [](const std::string& glyph, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += glyph;
    return r;
  };
  std::vector<std::string> rows = {row("┌" + repeat("─", 78) + "┐"),
                                   row("│" + std::string(78, ' ') + "│"),
                                   row("└" + repeat("─", 78) + "┘"), row("")};
  const fs::path plain = dir.path() / "plain.pdf", shaded = dir.path() / "shaded.pdf";
  printRun(plain.string(), rows, "L", blankPrinterCodes());
  rows.back() = row(repeat("▒", 80));
  printRun(shaded.string(), rows, "L", blankPrinterCodes());
  const auto bitmap = [this](const fs::path& p) {
    return testsupport::pdfBitmap(p, 1, 300, dir.path());
  };
  const testsupport::GreyBitmap without = bitmap(plain), with = bitmap(shaded);

  // Down the middle of column 1 (one pixel a dot): the box's left side; across its middle:
  // the two sides.
  const int firstColumn = 75 + 15;
  const auto down = darkRuns(without, firstColumn, false);
  ASSERT_FALSE(down.empty());
  const int middle = (down.front().first + down.front().second) / 2;
  const auto sides = darkRuns(without, middle, true);
  ASSERT_EQ(sides.size(), 2u);
  EXPECT_NEAR(sides.back().second, 75 + 80 * 30 - 15, 2) << "the right side in column 80";
  EXPECT_EQ(darkRuns(with, firstColumn, false).front(), down.front());
  EXPECT_EQ(darkRuns(with, middle, true), sides);
  // The shade is drawn where it falls, past column 80, not cut at the edge.
  bool shadePastTheEdge = false;
  for (int y = down.front().second; y < with.height && !shadePastTheEdge; ++y) {
    const int grey = with.at(75 + 80 * 30 + 5, y);
    shadePastTheEdge = grey >= 0 && grey < 250;
  }
  EXPECT_TRUE(shadePastTheEdge);
}

class StylePages final : public pcl::PageSink {
 public:
  void page(const pcl::Page& p) override { pages.push_back(p); }
  std::vector<pcl::Page> pages;
};

TEST_F(PdfPrint, FontMarkerCodesPrintInTheirStylesAndStayOnTheGrid) {
  PrinterCodes codes = blankPrinterCodes();
  codes[1] = "\x1b(s3B";     // bold
  codes[2] = "\x1b(s1S";     // italic
  codes[3] = "\x1b(s16.67H";  // 16.67 characters an inch
  codes[4] = "\x1b&z7Q";     // nothing this printer knows
  const std::string prn = (dir.path() / "styles.prn").string();
  const std::vector<std::string> rows = {row("ôBold öItalic òSmall ûStill"), row("Next")};
  printRun(prn, rows, "L", codes);
  printRun(pdf(), rows, "L", codes);

  std::ifstream in(prn, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  StylePages sink;
  pcl::Interpreter printer(pcl::kLetter, sink);
  printer.feed(bytes);
  printer.finish();
  ASSERT_EQ(sink.pages.size(), 1u);
  const pcl::Page& p = sink.pages[0];
  std::string text;
  for (const pcl::Glyph& g : p.glyphs) text += static_cast<char>(g.ch);
  ASSERT_EQ(text, "BoldItalicSmallStillNext") << "the unknown code printed nothing";
  const auto font = [&p](std::size_t glyph) { return p.fonts[p.glyphs[glyph].font]; };
  EXPECT_TRUE(font(0).bold);
  EXPECT_FALSE(font(0).italic);
  EXPECT_TRUE(font(4).bold && font(4).italic) << "a code stays in force to the end of the line";
  EXPECT_NEAR(font(10).size, 18 / 0.6, 0.1) << "16.67 pitch: 18 dots a character";
  EXPECT_FALSE(font(20).bold || font(20).italic) << "the next line starts in the base font";
  EXPECT_EQ(font(20).size, 50);
  // The first pass leaves the text at column 1; each code prints its blank in the pitch then
  // in force, so "Small" starts after 14 ten-pitch cells and a 16.67-pitch blank.
  const double small = 75 + 30 * 14 + 300 / 16.67;
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(p.glyphs[10 + k].x, small + k * 300 / 16.67, 0.01);
  EXPECT_NEAR(p.glyphs[15].x, small + 7 * 300 / 16.67, 0.01) << "the unknown code kept the grid";
  EXPECT_EQ(p.glyphs[20].x, 75);
  EXPECT_EQ(p.glyphs[20].y, p.glyphs[0].y + 50);

  const std::string fonts = testsupport::runCommand("pdffonts '" + pdf() + "'");
  EXPECT_NE(fonts.find("Bold"), std::string::npos) << fonts;
  EXPECT_NE(fonts.find("BoldItalic"), std::string::npos) << fonts;
  EXPECT_NE(testsupport::pdfText(pdf()).find("Still"), std::string::npos);
}

}  // namespace
}  // namespace prtline
