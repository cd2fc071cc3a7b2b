#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/canvas_view.h"

namespace platform {
namespace {

// A canvas painted from rows of "#" (white) and "." (black).
Canvas paint(const std::vector<std::string>& rows) {
  Canvas c(static_cast<int>(rows.at(0).size()), static_cast<int>(rows.size()));
  for (std::size_t y = 0; y < rows.size(); ++y) {
    for (std::size_t x = 0; x < rows[y].size(); ++x) {
      if (rows[y][x] == '#') c.set(static_cast<int>(x), static_cast<int>(y), Pixel::White);
    }
  }
  return c;
}

const std::string kStart = "\x1bPq\"1;1;";
const std::string kColours = "#0;2;0;0;0#1;2;100;100;100";
const std::string kEnd = "\x1b\\";

TEST(Sixel, SmallCanvasesGiveKnownBytes) {
  struct Case {
    std::vector<std::string> rows;
    int repeat;
    std::string body;
  };
  const Case cases[] = {
      // Column by column, bit 0 the top row, plus 63: white then black over the same band.
      {{"#.#", "##."}, 1, "3;2" + kColours + "#1BA@$#0?@A"},
      // Rows repeated: each pixel row fills two sixel rows.
      {{"#.", ".#"}, 2, "2;4" + kColours + "#1BK$#0KB"},
      // A colour missing from a band is not painted; runs of four or more are counted.
      {{"######"}, 1, "6;1" + kColours + "#1!6@"},
      {{"###."}, 1, "4;1" + kColours + "#1@@@$#0???@"},
      // Seven rows: a second band, its pixel in the seventh row (bit 0 of band 2).
      {{".", ".", ".", ".", ".", ".", "#"}, 1, "1;7" + kColours + "#0~-#1@"},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(sixelImage(paint(k.rows), k.repeat), kStart + k.body + kEnd) << k.body;
  }
  EXPECT_EQ(displayRowRepeat(Canvas::forDisplayKind(6)), 2);
  EXPECT_EQ(displayRowRepeat(Canvas::forDisplayKind(2)), 1);
}

TEST(Sixel, PreviewSizedCanvasHasOneBandPerSixRows) {
  Canvas c(640, 200);
  c.fillRect(38, 8, 637, 199, Pixel::White);
  const std::string image = sixelImage(c, 2);
  EXPECT_EQ(image.rfind(kStart + "640;400" + kColours, 0), 0u);
  EXPECT_EQ(std::count(image.begin(), image.end(), '-'), 66);  // 67 bands of 400 rows
  EXPECT_EQ(image.substr(image.size() - 2), kEnd);
}

// The text of row row (1-25) of the cells.
std::u32string rowText(const std::vector<ViewCell>& cells, int row) {
  std::u32string text;
  for (int col = 0; col < 80; ++col) text += cells.at(static_cast<std::size_t>((row - 1) * 80 + col)).glyph;
  return text;
}

TEST(CanvasCells, PageShowsInverseWithInkAsDotsAndShadingStaysDotted) {
  Canvas c(640, 200);
  c.fillRect(40, 8, 639, 199, Pixel::White);
  c.line(40, 10, 79, 10, Pixel::Black);            // a solid line in cells 6-10 of row 2
  c.line(40, 18, 79, 18, Pixel::Black, 34952);     // a dotted one, cells 6-10 of row 3
  c.line(88, 24, 88, 39, Pixel::Black);            // a vertical line, cell 12 of rows 4 and 5
  const auto cells = canvasCells(c, CanvasView::Braille);
  // Braille dots: 1 top left, 2 and 3 below it, 7 bottom left; 4, 5, 6, 8 on the right.
  EXPECT_EQ(rowText(cells, 2).substr(5, 6), U"\u2812\u2812\u2812\u2812\u2812 ");  // dots 2 and 5
  EXPECT_EQ(rowText(cells, 3).substr(5, 6), U"\u2802\u2802\u2802\u2802\u2802 ");  // dot 2 only
  EXPECT_EQ(rowText(cells, 4)[11], U'\u2847');                                  // 1 2 3 7
  EXPECT_EQ(rowText(cells, 5)[11], U'\u2847');
  EXPECT_TRUE(cells[1 * 80 + 5].inverse);
  EXPECT_TRUE(cells[1 * 80 + 10].inverse);
  EXPECT_FALSE(cells[1 * 80 + 0].inverse);  // left of the page
  EXPECT_EQ(cells[1 * 80 + 0].glyph, U' ');

  const auto blocks = canvasCells(c, CanvasView::Blocks);
  EXPECT_EQ(rowText(blocks, 2).substr(5, 6), U"\u2580\u2580\u2580\u2580\u2580 ");  // upper half
  EXPECT_EQ(rowText(blocks, 3).substr(5, 6), U"\u2598\u2598\u2598\u2598\u2598 ");  // top left only
  EXPECT_EQ(rowText(blocks, 4)[11], U'\u258C');                                   // left half
}

TEST(CanvasCells, TextShowsAsCharactersWhereTheCellsMatch) {
  Canvas c(640, 200);
  c.text(1, 1, "Col: 1", Pixel::White);
  c.text(2, 1, "5", Pixel::Black);
  c.set(0, 12, Pixel::White);  // drawn over: the "5" is pixels now
  const auto cells = canvasCells(c, CanvasView::Braille);
  EXPECT_EQ(rowText(cells, 1).substr(0, 7), U"Col: 1 ");
  EXPECT_FALSE(cells[0].inverse);
  EXPECT_NE(cells[80].glyph, U'5');

  // On the 720 x 348 canvas a text cell is not a screen cell: the glyphs show as dots.
  Canvas h = Canvas::forDisplayKind(2);
  h.text(1, 1, "0", Pixel::White);
  const auto dots = canvasCells(h, CanvasView::Braille);
  EXPECT_GE(dots[0].glyph, U'\u2801');
  EXPECT_LE(dots[0].glyph, U'\u28FF');
  EXPECT_EQ(dots.size(), 2000u);
}

TEST(CanvasCells, TinyCanvasesGiveBlankCells) {
  Canvas c(3, 2);
  c.clear(Pixel::White);
  for (const ViewCell& cell : canvasCells(c, CanvasView::Blocks)) EXPECT_EQ(cell.glyph, U' ');
}

TEST(DeviceAttributes, SixelIsAttributeFourOfALevelTwoAnswer) {
  struct Case {
    std::string bytes;
    bool found;
    bool sixel;
  };
  const Case cases[] = {
      {"\x1b[?62;4;22c", true, true},
      {"\x1b[?65;1;9;4c", true, true},
      {"\x1b[?64;14;44c", true, false},  // 14 and 44 are not 4
      {"\x1b[?62;22c", true, false},
      {"\x1b[?1;2c", true, false},       // a VT100 answer
      {"\x1b[?1;4c", true, false},       // VT100 option bits, not attributes
      {"\x1b[?4;6c", true, false},       // class 4, no attribute list
      {"\x1b[?62c", true, false},
      {"\x1b[?62;4", false, false},      // still arriving
      {"\x1b[62;4c", false, false},      // not a device attributes answer
      {"", false, false},
  };
  for (const Case& k : cases) {
    const auto answer = findDeviceAttributes(k.bytes);
    ASSERT_EQ(answer.has_value(), k.found) << k.bytes.substr(1);
    if (answer) {
      EXPECT_EQ(answer->sixel, k.sixel) << k.bytes.substr(1);
      EXPECT_EQ(answer->begin, 0u);
      EXPECT_EQ(answer->end, k.bytes.size());
    }
  }
}

TEST(DeviceAttributes, AnswerIsFoundAmongTypedKeys) {
  const std::string bytes = "ab\x1b[?6x\x1b[?63;4;6cQ";
  const auto answer = findDeviceAttributes(bytes);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(*answer, (DeviceAttributes{7, 17, true}));
  EXPECT_EQ(bytes.substr(answer->end), "Q");
  EXPECT_EQ(kDeviceAttributesQuery, "\x1b[c");
}

TEST(CanvasView, CellsInAsciiByTheirShape) {
  struct Case {
    char32_t glyph;
    char ascii;
  };
  const Case cases[] = {
      {U'\u2800', ' '},  {U'\u2801', '.'},  // no dot, one dot
      {U'\u2809', '-'},  {U'\u28C0', '_'},  // the top row, the bottom row
      {U'\u2847', '|'},  {U'\u28B8', '|'},  // the left column, the right one
      {U'\u280F', '+'},  {U'\u28FF', '#'},  // a corner, a full cell
      {U'\u2580', '-'},  {U'\u2584', '_'},  {U'\u258C', '|'}, {U'\u2598', '.'},
      {U'\u2588', '#'},  {U'\u259E', '+'},  // quadrants
      {U'C', 'C'},        {U'\u2502', '|'},  {U'\u2550', '='},  // text on the canvas
      {U'\u20AC', '?'},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(asciiViewGlyph(c.glyph), c.ascii) << std::hex << static_cast<unsigned>(c.glyph);
  }
}

TEST(CanvasViewChoice, SettingWinsOverTheTerminalsAnswer) {
  const std::string note =
      "This terminal has no sixel graphics (ZOR_GRAPHICS=sixel).  Shown in braille.";
  struct Case {
    std::string setting;
    std::optional<bool> sixel;  // the terminal's answer, nothing when it gave none
    CanvasViewChoice choice;
    bool asks;
  };
  const Case cases[] = {
      {"", true, {CanvasView::Sixel, ""}, true},
      {"", false, {CanvasView::Braille, ""}, true},
      {"", std::nullopt, {CanvasView::Braille, ""}, true},
      {"Blocks", true, {CanvasView::Blocks, ""}, false},
      {"BRAILLE", true, {CanvasView::Braille, ""}, false},
      {"sixel", true, {CanvasView::Sixel, ""}, true},
      {"Sixel", std::nullopt, {CanvasView::Sixel, ""}, true},
      {"sixel", false, {CanvasView::Braille, note}, true},
      {"nonsense", true, {CanvasView::Sixel, ""}, true},  // as if not set
      {"nonsense", false, {CanvasView::Braille, ""}, true},
  };
  for (const Case& c : cases) {
    const std::string answer = c.sixel ? (*c.sixel ? "sixel" : "none") : "silent";
    EXPECT_EQ(chooseCanvasView(c.setting, c.sixel), c.choice) << c.setting << ", " << answer;
    EXPECT_EQ(canvasViewAsksTerminal(c.setting), c.asks) << c.setting;
  }
}

TEST(CanvasViewChoice, TheNoteTakesRow25AsABottomLine) {
  Canvas c(640, 200);
  c.fillRect(0, 0, 639, 199, Pixel::White);
  const std::vector<ViewCell> cells = withNote(canvasCells(c, CanvasView::Braille), "Shown.");
  ASSERT_EQ(cells.size(), 2000u);
  std::u32string row;
  for (int col = 0; col < 80; ++col) {
    const ViewCell& cell = cells[static_cast<std::size_t>(24 * 80 + col)];
    EXPECT_TRUE(cell.inverse) << col;
    row += cell.glyph;
  }
  EXPECT_EQ(row, std::u32string(37, U' ') + U"Shown." + std::u32string(37, U' '));
  EXPECT_EQ(cells[23 * 80], canvasCells(c, CanvasView::Braille)[23 * 80]) << "row 24 as it was";
  EXPECT_EQ(withNote(canvasCells(c, CanvasView::Braille), ""), canvasCells(c, CanvasView::Braille));
}

}  // namespace
}  // namespace platform
