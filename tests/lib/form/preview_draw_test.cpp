#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "lib/form/form_grid.h"
#include "lib/form/preview_draw.h"
#include "platform/canvas_view.h"
#include "platform/safe_write.h"

namespace form {
namespace {

using platform::Canvas;
using platform::Pixel;
using Points = std::set<std::pair<int, int>>;

// A form of lines x columns, blank, with text put at cells.
struct Sheet {
  int lines;
  int columns;
  FormGrid grid{};
  Sheet& put(int r, int c, const std::string& text) {
    grid.replace(r, c, text);
    return *this;
  }
  Canvas draw(int displayKind = 6) const { return drawPreview(grid.rowsFrom(1), lines, columns, displayKind); }
};

std::string repeat(int n, unsigned char code) { return std::string(static_cast<std::size_t>(n), static_cast<char>(code)); }

// The ink on the page: every black pixel inside the page frame (38, 8)-(637, 199).
Points inkOnPage(const Canvas& canvas) {
  Points ink;
  for (int y = 8; y <= 199; ++y) {
    for (int x = 38; x <= 637; ++x) {
      if (canvas.at(x, y) == Pixel::Black) ink.insert({x, y});
    }
  }
  return ink;
}

// The x of the black pixels of one pixel row of the page.
std::set<int> inkOnRow(const Canvas& canvas, int y) {
  std::set<int> xs;
  for (const auto& [x, py] : inkOnPage(canvas)) {
    if (py == y) xs.insert(x);
  }
  return xs;
}

// The dots of a shading line drawn from x over length pixels: every fourth pixel.
std::set<int> dots(int x, int length) {
  std::set<int> xs;
  for (int i = 0; i <= length; i += 4) xs.insert(x + i);
  return xs;
}

TEST(PreviewDraw, StyleOneBoxOverTheWholePageIsOneRectangle) {
  Sheet form{60, 80};
  form.put(1, 1, "\xDA" + repeat(78, 0xC4) + "\xBF");
  for (int r = 2; r <= 59; ++r) form.put(r, 1, "\xB3").put(r, 80, "\xB3");
  form.put(60, 1, "\xC0" + repeat(78, 0xC4) + "\xD9");
  // The rectangle from (40, 10), 237 pixels wide and 118 high.
  Points outline;
  for (int x = 40; x <= 40 + 237; ++x) outline.insert({x, 10}), outline.insert({x, 10 + 118});
  for (int y = 10; y <= 10 + 118; ++y) outline.insert({40, y}), outline.insert({40 + 237, y});
  EXPECT_EQ(inkOnPage(form.draw()), outline);
}

TEST(PreviewDraw, TextDrawsNothingSoATextFormShowsThePageAndScalesOnly) {
  Sheet text{60, 80};
  for (int r = 1; r <= 60; ++r) text.put(r, 1, "Invoice No. 1234 &DATE \xFA" "N\xFA\xFA \x93~ 12.50");
  const Canvas canvas = text.draw();
  EXPECT_EQ(canvas.bits(), (Sheet{0, 80}.draw().bits()));  // the same as no lines at all
  EXPECT_EQ(canvas.bits(), (Sheet{60, 80}.draw().bits()));  // and as a blank form

  // The page, white, exactly where the frame says.
  EXPECT_TRUE(inkOnPage(canvas).empty());
  for (const auto& [x, y] : Points{{37, 100}, {638, 100}, {639, 199}, {300, 7}}) {
    EXPECT_EQ(canvas.at(x, y), Pixel::Black) << x << "," << y;
  }
  // The scales, white on black, as characters at their text cells.
  const std::string scale = kColumnScale;
  for (std::size_t i = 0; i < scale.size(); ++i) {
    EXPECT_EQ(canvas.textAt(1, static_cast<int>(i) + 1), static_cast<unsigned char>(scale[i]));
  }
  EXPECT_EQ(canvas.textAt(1, 6), '1');
  EXPECT_EQ(canvas.textAt(2, 1), 'R');
  EXPECT_EQ(canvas.textAt(2, 4), ':');
  const std::pair<int, std::string> labels[] = {{3, "  5"}, {8, " 25"}, {13, " 45"}, {18, " 65"}, {23, " 85"}};
  for (const auto& [row, label] : labels) {
    for (int i = 0; i < 3; ++i) EXPECT_EQ(canvas.textAt(row, 2 + i), static_cast<unsigned char>(label[static_cast<std::size_t>(i)])) << row;
    EXPECT_EQ(canvas.textColourAt(row, 4), Pixel::White);
  }
  EXPECT_EQ(canvas.textAt(3, 1), 0);
}

TEST(PreviewDraw, ShadingAndContinuousShadeSpansAreDottedLines) {
  // Each case on form line 1 (y = 10) of an 80-column form; column c starts at 37 + 3c.
  struct Case {
    const char* what;
    int column;
    std::string cells;
    std::set<int> ink;
  };
  auto both = [](std::set<int> a, const std::set<int>& b) { return a.insert(b.begin(), b.end()), a; };
  const Case cases[] = {
      {"6 shade characters: 18 pixels", 1, repeat(6, 177), dots(40, 18)},
      {"each run of equal shades is a line of its own", 1, repeat(3, 177) + repeat(2, 176), both(dots(40, 9), dots(49, 6))},
      {"markers 10 apart: 33 pixels, then 3", 11, "\xF0" + std::string(9, ' ') + "\xF0", both(dots(70, 33), dots(100, 3))},
      {"a marker with no partner: 3 pixels", 70, "\xF0", dots(247, 3)},
      {"cells inside a span keep their class", 11, "\xF0\xB1\xB1 \xF0", both(both(dots(70, 15), dots(73, 6)), dots(82, 3))},
      {"a run reaching the last column is drawn", 79, repeat(2, 178), dots(274, 6)},
      {"a span to a marker in the last column", 75, "\xF0    \xF0", dots(262, 18)},
      {"shade in the last column: nothing", 80, "\xB0", {}},
      {"marker in the last column: nothing", 80, "\xF0", {}},
  };
  for (const Case& k : cases) {
    Sheet form{1, 80};
    form.put(1, k.column, k.cells);
    const Canvas canvas = form.draw();
    EXPECT_EQ(inkOnRow(canvas, 10), k.ink) << k.what;
    EXPECT_EQ(inkOnPage(canvas).size(), k.ink.size()) << k.what << ": ink off the line";
  }
}

TEST(PreviewDraw, LineCharactersAreTicksAloneAndLinesInRuns) {
  struct Case {
    const char* what;
    std::string cells;  // at line 3 (y = 14), column 5 (x = 52)
    Points ink;
  };
  const Case cases[] = {
      {"one vertical: a tick", "\xB3", {{52, 13}, {52, 14}, {52, 15}}},
      {"two horizontals: 3 pixels", "\xC4\xC4", {{52, 14}, {53, 14}, {54, 14}, {55, 14}}},
      {"any line characters and blocks make one run", "\xDB\xDD\xCE", {{52, 14}, {53, 14}, {54, 14}, {55, 14}, {56, 14}, {57, 14}, {58, 14}}},
      {"text between: two ticks", "\xC4" "A\xC4", {{52, 13}, {52, 14}, {52, 15}, {58, 13}, {58, 14}, {58, 15}}},
  };
  for (const Case& k : cases) {
    Sheet form{5, 80};
    form.put(3, 5, k.cells);
    EXPECT_EQ(inkOnPage(form.draw()), k.ink) << k.what;
  }
  // A column of verticals joins into one line.
  Sheet column{4, 80};
  for (int r = 1; r <= 4; ++r) column.put(r, 1, "\xBA");
  Points line;
  for (int y = 9; y <= 17; ++y) line.insert({40, y});
  EXPECT_EQ(inkOnPage(column.draw()), line);
}

TEST(PreviewDraw, DamagedFormsStayOnTheCanvasAndInsideTheForm) {
  // Lines full of line characters to column 200 on every one of 100 lines.
  Sheet full{100, 200};
  for (int r = 1; r <= 100; ++r) full.put(r, 1, repeat(200, 0xCD));
  const Canvas small = full.draw();
  EXPECT_EQ(inkOnRow(small, 10).size(), 598u);  // x 40..637
  EXPECT_EQ(inkOnRow(small, 198).size(), 598u);  // line 95, the last that fits
  EXPECT_EQ(inkOnPage(small).size(), 95u * 598u);
  // The 720 x 348 canvas shows the same figure in its top left corner; the lines below the
  // page (from y 200) are ink on the black background there.
  const Canvas tall = full.draw(2);
  ASSERT_EQ(tall.width(), 720);
  for (int y = 0; y < tall.height(); ++y) {
    for (int x = 0; x < tall.width(); ++x) {
      const Pixel expected = x < 640 && y < 200 ? small.at(x, y) : Pixel::Black;
      ASSERT_EQ(tall.at(x, y), expected) << x << "," << y;
    }
  }

  // Line characters past the form's width (cells that should be blank) are not drawn.
  Sheet narrow{2, 80};
  narrow.put(1, 1, repeat(200, 0xC4)).put(2, 1, repeat(200, 0xF0));
  const Canvas n = narrow.draw();
  EXPECT_EQ(inkOnRow(n, 10).size(), 238u);  // x 40..277
  EXPECT_EQ(*inkOnRow(n, 12).rbegin(), 40 + 3 * 78 + 4);  // the span of column 79 ends at 280

  // Rows short, long or missing, sizes out of range: read as blank, held to the grid.
  std::vector<std::string> odd = {"\xC4\xC4", std::string(500, '\xC4')};
  const Canvas o = drawPreview(odd, 500, 900, 6);
  EXPECT_EQ(inkOnRow(o, 10).size(), 4u);
  EXPECT_EQ(inkOnRow(o, 12).size(), 598u);
  EXPECT_EQ(inkOnPage(o).size(), 602u);
  EXPECT_EQ(drawPreview({}, -3, -7, 6).bits(), (Sheet{0, 80}.draw().bits()));
  EXPECT_EQ(drawPreview(odd, 2, 0, 6).bits(), (Sheet{0, 80}.draw().bits()));
}

// A sample form's preview, written as a PNG when ZOR_PREVIEW_PNG names a file to look at.
TEST(PreviewDraw, SampleFormPreview) {
  Sheet form{60, 80};
  form.put(1, 1, "\xC9" + repeat(78, 0xCD) + "\xBB");
  for (int r = 2; r <= 5; ++r) form.put(r, 1, "\xBA").put(r, 80, "\xBA");
  form.put(3, 4, "ACME SUPPLY CO.").put(4, 4, "Invoice No. \xFAN\xFA\xFA\xFA\xFA");
  form.put(6, 1, "\xCC" + repeat(78, 0xCD) + "\xB9");
  for (int r = 7; r <= 59; ++r) form.put(r, 1, "\xBA").put(r, 80, "\xBA");
  form.put(7, 2, repeat(78, 0xB0));
  form.put(8, 3, "Qty  Description" + std::string(40, ' ') + "Price     Total");
  form.put(9, 1, "\xC7" + repeat(78, 0xC4) + "\xB6");
  for (int r = 10; r <= 50; ++r) form.put(r, 7, "\xB3").put(r, 57, "\xB3").put(r, 68, "\xB3");
  for (int r = 11; r <= 49; r += 4) form.put(r, 2, "\xF0").put(r, 79, "\xF0");
  form.put(51, 1, "\xC7" + repeat(78, 0xC4) + "\xB6");
  for (int r = 52; r <= 54; ++r) form.put(r, 57, repeat(23, 0xB2));
  form.put(56, 5, "\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB\xDB");
  form.put(60, 1, "\xC8" + repeat(78, 0xCD) + "\xBC");
  const Canvas canvas = form.draw();
  EXPECT_FALSE(inkOnPage(canvas).empty());
  if (const char* path = std::getenv("ZOR_PREVIEW_PNG"); path != nullptr && *path != '\0') {
    EXPECT_EQ(platform::replaceHostFile(path, platform::canvasPng(canvas, platform::displayRowRepeat(canvas))), 0);
  }
}

}  // namespace
}  // namespace form
