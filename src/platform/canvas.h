// The PC's graphics screen for the designer's preview: a one-bit canvas of 640 x 200 pixels (the
// two-colour mode) or 720 x 348 (the monochrome graphics adapter), with the few operations the
// preview draws with: filled rectangles, straight lines with a 16-bit dash pattern, a pen moved
// relative to where it stands with or without drawing, and text at a character position in an
// 8 x 8 font. Every operation clips: nothing is ever written outside the canvas.
//
// Coordinates are pixels from (0, 0) at the top left. They are 16-bit on the PC, so values
// beyond -32768..32767 are held at those limits; a line is never longer than that range.
// Pixels are packed eight to a byte, leftmost pixel in the high bit, row after row: the same
// layout a one-bit grey PNG uses, so the canvas can be written out unchanged.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace platform {

// The two colours of the screen: the page is white, the ink black.
enum class Pixel : std::uint8_t { Black = 0, White = 1 };

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// The width and height of a glyph and of a text cell.
inline constexpr int kGlyphSize = 8;

// Every pixel drawn; the dash pattern of a solid line.
inline constexpr std::uint16_t kSolid = 0xFFFF;

// The glyph of a code page 437 character: eight rows, leftmost pixel in the high bit. The font
// holds the characters the preview prints (blank, digits, "C", "R", "l", "o", "w", ":");
// every other code shows as a small hollow box, so a missing glyph is seen, not hidden.
std::array<std::uint8_t, kGlyphSize> glyphRows(std::uint8_t code);

class Canvas {
 public:
  // A canvas of width x height pixels (each at least 1 and at most 4096), all black, the pen
  // at (0, 0).
  Canvas(int width, int height);
  // The canvas of a display kind as VIDTYPE reports it: 2 (the monochrome graphics adapter)
  // gives 720 x 348, every other kind 640 x 200.
  static Canvas forDisplayKind(int kind);

  int width() const { return width_; }
  int height() const { return height_; }
  // Bytes per pixel row.
  int stride() const { return stride_; }
  // The packed pixel rows.
  const std::vector<std::uint8_t>& bits() const { return bits_; }

  // A pixel; outside the canvas reads black.
  Pixel at(int x, int y) const;
  void set(int x, int y, Pixel colour);
  void clear(Pixel colour = Pixel::Black);

  // The rectangle with corners (x1, y1) and (x2, y2), both included, in any order, filled.
  // The pen moves to (x2, y2).
  void fillRect(int x1, int y1, int x2, int y2, Pixel colour);
  // The straight line from (x1, y1) to (x2, y2), both ends included. Pixel i of the line
  // (counted from the first end) is drawn when bit 15 - (i mod 16) of pattern is set and
  // left as it is otherwise, so 34952 (hex 8888) draws every fourth pixel starting with the
  // first. The pen moves to (x2, y2).
  void line(int x1, int y1, int x2, int y2, Pixel colour, std::uint16_t pattern = kSolid);

  // The pen: where relative moves and lines from the pen start.
  Point pen() const { return pen_; }
  // Moves the pen without drawing, to a point or by an offset.
  void moveTo(int x, int y);
  void moveBy(int dx, int dy);
  // Draws from the pen to a point or by an offset; the pen ends at the far end.
  void lineTo(int x, int y, Pixel colour, std::uint16_t pattern = kSolid);
  void lineBy(int dx, int dy, Pixel colour, std::uint16_t pattern = kSolid);

  // Writes text (code page 437) from text row row, column col (counting from 1; a text cell
  // is 8 x 8 pixels, so 640 x 200 has 80 x 25 of them). Each character replaces its whole
  // cell: the glyph in colour, the rest of the cell in the other colour. Characters beyond the
  // right edge are dropped; nothing wraps. The pen does not move.
  void text(int row, int col, std::string_view text, Pixel colour);

  int textRows() const { return height_ / kGlyphSize; }
  int textCols() const { return width_ / kGlyphSize; }
  // The character a text cell shows, while no drawing has touched the cell since the text
  // was written (a terminal without graphics shows it as a character); 0 otherwise.
  std::uint8_t textAt(int row, int col) const;
  // The colour that character was written in.
  Pixel textColourAt(int row, int col) const;

 private:
  void plot(int x, int y, Pixel colour);  // x, y known inside
  void forgetText(int x, int y);          // x, y known inside
  int width_;
  int height_;
  int stride_;
  std::vector<std::uint8_t> bits_;
  std::vector<std::uint8_t> textChars_;
  std::vector<Pixel> textColours_;
  Point pen_{};
};

}  // namespace platform
