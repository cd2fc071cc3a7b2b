#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <utility>

#include "platform/canvas.h"

namespace platform {
namespace {

using Points = std::set<std::pair<int, int>>;

// Every pixel of the canvas that differs from background.
Points pixelsNot(const Canvas& canvas, Pixel background) {
  Points points;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.at(x, y) != background) points.insert({x, y});
    }
  }
  return points;
}

TEST(Canvas, DisplayKindsChooseTheirSizesAndStartBlack) {
  const Canvas hercules = Canvas::forDisplayKind(2);
  EXPECT_EQ(hercules.width(), 720);
  EXPECT_EQ(hercules.height(), 348);
  EXPECT_EQ(hercules.stride(), 90);
  for (int kind : {1, 3, 6, 7}) {
    const Canvas c = Canvas::forDisplayKind(kind);
    EXPECT_EQ(c.width(), 640);
    EXPECT_EQ(c.height(), 200);
    EXPECT_EQ(c.textCols(), 80);
    EXPECT_EQ(c.textRows(), 25);
    EXPECT_TRUE(pixelsNot(c, Pixel::Black).empty());
  }
  EXPECT_EQ(Canvas(0, -5).width(), 1);  // a canvas always has a pixel
}

TEST(Canvas, PixelsArePackedHighBitFirstAndOutsideIsIgnored) {
  Canvas c(10, 2);
  EXPECT_EQ(c.stride(), 2);
  c.set(0, 0, Pixel::White);
  c.set(9, 1, Pixel::White);
  c.set(-1, 0, Pixel::White);
  c.set(10, 0, Pixel::White);
  c.set(0, 2, Pixel::White);
  EXPECT_EQ(c.bits(), (std::vector<std::uint8_t>{0x80, 0x00, 0x00, 0x40}));
  EXPECT_EQ(c.at(-1, 0), Pixel::Black);
  c.set(0, 0, Pixel::Black);
  EXPECT_EQ(c.bits()[0], 0x00);
}

TEST(Canvas, FilledRectangleIncludesBothCornersInAnyOrderAndClips) {
  Canvas c(20, 10);
  c.fillRect(5, 4, 2, 3, Pixel::White);
  Points expected;
  for (int y = 3; y <= 4; ++y) {
    for (int x = 2; x <= 5; ++x) expected.insert({x, y});
  }
  EXPECT_EQ(pixelsNot(c, Pixel::Black), expected);
  EXPECT_EQ(c.pen(), (Point{2, 3}));

  Canvas whole(20, 10);
  whole.fillRect(-50, -50, INT_MAX, INT_MAX, Pixel::White);
  EXPECT_TRUE(pixelsNot(whole, Pixel::White).empty());
  whole.fillRect(30, 0, 40, 9, Pixel::Black);  // wholly outside
  EXPECT_TRUE(pixelsNot(whole, Pixel::White).empty());
}

TEST(Canvas, DashPatternTakesOneBitPerPixelFromTheHighBitAndLeavesTheRest) {
  struct Case {
    std::uint16_t pattern;
    int length;
    Points black;
  };
  const Case cases[] = {
      {34952, 12, {{0, 0}, {4, 0}, {8, 0}, {12, 0}}},  // every fourth pixel, the first included
      {0x8000, 40, {{0, 0}, {16, 0}, {32, 0}}},       // the pattern repeats every 16 pixels
      {0xFFFF, 2, {{0, 0}, {1, 0}, {2, 0}}},          // solid: both ends included
      {0x0000, 8, {}},
  };
  for (const Case& k : cases) {
    Canvas c(64, 1);
    c.clear(Pixel::White);
    c.line(0, 0, k.length, 0, Pixel::Black, k.pattern);
    EXPECT_EQ(pixelsNot(c, Pixel::White), k.black) << k.pattern;
    EXPECT_EQ(c.pen(), (Point{k.length, 0}));
  }
  // Drawn from the other end, the pattern starts there.
  Canvas back(64, 1);
  back.line(12, 0, 3, 0, Pixel::White, 34952);
  EXPECT_EQ(pixelsNot(back, Pixel::Black), (Points{{12, 0}, {8, 0}, {4, 0}}));
}

TEST(Canvas, SlantedLinesStepOnePixelAlongTheLongerAxis) {
  Canvas c(10, 10);
  c.line(0, 0, 4, 2, Pixel::White);
  EXPECT_EQ(pixelsNot(c, Pixel::Black), (Points{{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}}));
  Canvas d(10, 10);
  d.line(2, 3, 2, 0, Pixel::White);
  EXPECT_EQ(pixelsNot(d, Pixel::Black), (Points{{2, 0}, {2, 1}, {2, 2}, {2, 3}}));
}

TEST(Canvas, LinesClipToTheCanvasWhateverTheirEnds) {
  Canvas c(8, 8);
  c.line(-4, -4, 20, 20, Pixel::White);
  Points diagonal;
  for (int i = 0; i < 8; ++i) diagonal.insert({i, i});
  EXPECT_EQ(pixelsNot(c, Pixel::Black), diagonal);

  // Ends far outside the 16-bit range are held at its limits: no overflow, no endless walk.
  Canvas far(8, 8);
  far.line(INT_MIN, 3, INT_MAX, 3, Pixel::White);
  Points row;
  for (int x = 0; x < 8; ++x) row.insert({x, 3});
  EXPECT_EQ(pixelsNot(far, Pixel::Black), row);
  EXPECT_EQ(far.pen(), (Point{32767, 3}));
  far.moveBy(INT_MAX, INT_MIN);
  EXPECT_EQ(far.pen(), (Point{32767, -32768}));
}

TEST(Canvas, PenMovesWithAndWithoutDrawing) {
  Canvas c(20, 10);
  c.moveTo(3, 5);
  c.moveBy(0, -1);
  c.lineBy(0, 2, Pixel::White);  // a tick over rows 4..6
  c.moveBy(0, -1);
  EXPECT_EQ(c.pen(), (Point{3, 5}));
  c.moveBy(3, 0);
  c.lineBy(6, 0, Pixel::White);
  EXPECT_EQ(c.pen(), (Point{12, 5}));
  c.lineTo(12, 9, Pixel::White, 34952);
  Points expected = {{3, 4}, {3, 5}, {3, 6}, {12, 9}};
  for (int x = 6; x <= 12; ++x) expected.insert({x, 5});
  EXPECT_EQ(pixelsNot(c, Pixel::Black), expected);
}

TEST(Canvas, TextFillsWholeCellsAtCharacterPositions) {
  Canvas c(640, 200);
  c.clear(Pixel::White);
  c.text(2, 3, "1", Pixel::Black);  // cell x 16..23, y 8..15, ink on a page cell
  const auto glyph = glyphRows('1');
  for (int gy = 0; gy < 8; ++gy) {
    for (int gx = 0; gx < 8; ++gx) {
      const bool inked = (glyph[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1;
      EXPECT_EQ(c.at(16 + gx, 8 + gy), inked ? Pixel::Black : Pixel::White) << gx << "," << gy;
    }
  }
  EXPECT_EQ(c.textAt(2, 3), '1');
  EXPECT_EQ(c.textColourAt(2, 3), Pixel::Black);

  // White on black, as the scales are written; a blank blackens its cell.
  Canvas d(640, 200);
  d.clear(Pixel::White);
  d.text(1, 1, " ", Pixel::White);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) EXPECT_EQ(d.at(x, y), Pixel::Black);
  }
  EXPECT_EQ(d.at(8, 0), Pixel::White);
}

TEST(Canvas, TextStopsAtTheEdgesAndDrawingOverItForgetsIt) {
  Canvas c(640, 200);
  c.text(1, 79, "Row:", Pixel::White);
  EXPECT_EQ(c.textAt(1, 79), 'R');
  EXPECT_EQ(c.textAt(1, 80), 'o');
  EXPECT_EQ(c.textAt(2, 1), 0);  // nothing wraps to the next row
  c.text(0, 1, "5", Pixel::White);
  c.text(26, 1, "5", Pixel::White);
  c.text(5, -1, "Col", Pixel::White);  // only "l" lands, in column 1
  EXPECT_EQ(c.textAt(5, 1), 'l');
  c.set(5, 36, Pixel::White);  // a pixel in cell (5, 1)
  EXPECT_EQ(c.textAt(5, 1), 0);
  c.fillRect(632, 0, 639, 0, Pixel::Black);
  EXPECT_EQ(c.textAt(1, 80), 0);
  EXPECT_EQ(c.textAt(1, 79), 'R');

  // The partial text row at the bottom of the 348-row canvas takes no text.
  Canvas h = Canvas::forDisplayKind(2);
  EXPECT_EQ(h.textRows(), 43);
  h.text(44, 1, "1", Pixel::White);
  EXPECT_TRUE(pixelsNot(h, Pixel::Black).empty());
}

TEST(CanvasFont, ThePreviewsCharactersAreDrawnAndOthersShowAsABox) {
  const auto missing = glyphRows(0x01);
  EXPECT_NE(missing, (std::array<std::uint8_t, 8>{}));
  EXPECT_EQ(glyphRows(' '), (std::array<std::uint8_t, 8>{}));
  std::set<std::array<std::uint8_t, 8>> seen;
  for (char ch : std::string("0123456789:ColRw")) {
    const auto g = glyphRows(static_cast<std::uint8_t>(ch));
    EXPECT_NE(g, missing) << ch;
    EXPECT_TRUE(seen.insert(g).second) << ch << " looks like another character";
    // The right column and bottom row stay clear, so characters never touch.
    EXPECT_EQ(g[7], 0) << ch;
    for (std::uint8_t row : g) EXPECT_EQ(row & 1, 0) << ch;
  }
  EXPECT_EQ(glyphRows('X'), missing);
}

}  // namespace
}  // namespace platform
