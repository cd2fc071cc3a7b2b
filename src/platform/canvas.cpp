// The one-bit graphics canvas: pixel storage, clipping, lines, rectangles, the pen and text.
#include "platform/canvas.h"

#include <algorithm>
#include <cstdlib>

namespace platform {
namespace {

// Keeps a picture as packed bits beside a grid of text cells, one per 8 x 8 block. Pixel changes
// other than clear end in plot, which expects a position already clipped and also erases the
// character recorded for the cell it touches. Lines clip pixel by pixel through set, while
// rectangles and text limit their ranges first. Rectangles and lines leave the pen at their end
// point, where lineTo and lineBy start.
constexpr int kMaxSide = 4096;

// Coordinates are 16-bit on the PC; holding them there also keeps every line short enough
// to walk pixel by pixel and every difference of two coordinates far from overflowing.
int coord(long long v) { return static_cast<int>(std::clamp<long long>(v, -32768, 32767)); }

}  // namespace

// The initialisers run in the order the members are declared, so stride and cell counts use the
// clamped sides. For 720 x 348 that gives 90 bytes a row and 43 x 90 text cells.
Canvas::Canvas(int width, int height)
    : width_(std::clamp(width, 1, kMaxSide)),
      height_(std::clamp(height, 1, kMaxSide)),
      stride_((width_ + 7) / 8),
      bits_(static_cast<std::size_t>(stride_) * static_cast<std::size_t>(height_), 0),
      textChars_(static_cast<std::size_t>(textRows() * textCols()), 0),
      textColours_(textChars_.size(), Pixel::White) {}

Canvas Canvas::forDisplayKind(int kind) { return kind == 2 ? Canvas(720, 348) : Canvas(640, 200); }

Pixel Canvas::at(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Pixel::Black;
  // For x = 10 this takes byte 1 of the row and the shift below is 5, as the leftmost pixel is the
  // high bit.
  const std::uint8_t byte = bits_[static_cast<std::size_t>(y * stride_ + x / 8)];
  return (byte >> (7 - x % 8)) & 1 ? Pixel::White : Pixel::Black;
}

void Canvas::set(int x, int y, Pixel colour) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  plot(x, y, colour);
}

// No bounds check here: a position outside would index past bits_ or land in another row.
void Canvas::plot(int x, int y, Pixel colour) {
  std::uint8_t& byte = bits_[static_cast<std::size_t>(y * stride_ + x / 8)];
  const auto mask = static_cast<std::uint8_t>(0x80 >> (x % 8));
  byte = colour == Pixel::White ? static_cast<std::uint8_t>(byte | mask)
                                : static_cast<std::uint8_t>(byte & ~mask);
  forgetText(x, y);
}

void Canvas::forgetText(int x, int y) {
  const int row = y / kGlyphSize;
  const int col = x / kGlyphSize;
  // Sides that are not multiples of 8 leave pixels outside every cell: with 348 rows, y = 344
  // gives row 43, one past the last.
  if (row < textRows() && col < textCols()) textChars_[static_cast<std::size_t>(row * textCols() + col)] = 0;
}

void Canvas::clear(Pixel colour) {
  std::fill(bits_.begin(), bits_.end(), colour == Pixel::White ? 0xFF : 0x00);
  std::fill(textChars_.begin(), textChars_.end(), 0);
}

void Canvas::fillRect(int x1, int y1, int x2, int y2, Pixel colour) {
  x1 = coord(x1);
  y1 = coord(y1);
  x2 = coord(x2);
  y2 = coord(y2);
  const int left = std::max(std::min(x1, x2), 0);
  const int right = std::min(std::max(x1, x2), width_ - 1);
  const int top = std::max(std::min(y1, y2), 0);
  const int bottom = std::min(std::max(y1, y2), height_ - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) plot(x, y, colour);
  }
  // The pen takes the unclipped corner, so it may stand outside the canvas.
  pen_ = {x2, y2};
}

void Canvas::line(int x1, int y1, int x2, int y2, Pixel colour, std::uint16_t pattern) {
  x1 = coord(x1);
  y1 = coord(y1);
  x2 = coord(x2);
  y2 = coord(y2);
  // Bresenham's walk along the longer axis: one pixel per step, each step taking the next bit
  // of the pattern.
  const int dx = std::abs(x2 - x1);
  const int dy = std::abs(y2 - y1);
  const int sx = x1 < x2 ? 1 : -1;
  const int sy = y1 < y2 ? 1 : -1;
  int err = dx - dy;
  int x = x1;
  int y = y1;
  const int steps = std::max(dx, dy);
  for (int i = 0; i <= steps; ++i) {
    // The pattern bit depends on i alone, so dashes keep their phase even where set drops pixels
    // outside the canvas.
    if ((pattern >> (15 - i % 16)) & 1) set(x, y, colour);
    // Taken once, before err changes, so both tests can pass and give a diagonal step. From (0, 0)
    // to (4, 2) the pixels are (0, 0), (1, 0), (2, 1), (3, 1), (4, 2).
    const int e2 = 2 * err;
    if (e2 > -dy) {
      err -= dy;
      x += sx;
    }
    if (e2 < dx) {
      err += dx;
      y += sy;
    }
  }
  pen_ = {x2, y2};
}

void Canvas::moveTo(int x, int y) { pen_ = {coord(x), coord(y)}; }

void Canvas::moveBy(int dx, int dy) {
  pen_ = {coord(static_cast<long long>(pen_.x) + dx), coord(static_cast<long long>(pen_.y) + dy)};
}

void Canvas::lineTo(int x, int y, Pixel colour, std::uint16_t pattern) {
  line(pen_.x, pen_.y, x, y, colour, pattern);
}

void Canvas::lineBy(int dx, int dy, Pixel colour, std::uint16_t pattern) {
  // Saved first because moveBy overwrites pen_ with the far end, already held to the coordinate
  // range.
  const Point from = pen_;
  moveBy(dx, dy);
  line(from.x, from.y, pen_.x, pen_.y, colour, pattern);
}

void Canvas::text(int row, int col, std::string_view text, Pixel colour) {
  if (row < 1 || row > textRows()) return;
  const Pixel back = colour == Pixel::White ? Pixel::Black : Pixel::White;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c > textCols()) break;
    // Characters left of the screen are skipped one by one, so a text starting at column -1 shows
    // from its third character.
    if (c < 1) continue;
    const auto code = static_cast<std::uint8_t>(text[i]);
    const auto glyph = glyphRows(code);
    const int left = static_cast<int>(c - 1) * kGlyphSize;
    const int top = (row - 1) * kGlyphSize;
    for (int gy = 0; gy < kGlyphSize; ++gy) {
      for (int gx = 0; gx < kGlyphSize; ++gx) {
        plot(left + gx, top + gy, (glyph[static_cast<std::size_t>(gy)] >> (7 - gx)) & 1 ? colour : back);
      }
    }
    const auto cell = static_cast<std::size_t>((row - 1) * textCols() + (c - 1));
    // Recorded after the pixels, since each plot above sets this cell's character to 0.
    textChars_[cell] = code;
    textColours_[cell] = colour;
  }
}

std::uint8_t Canvas::textAt(int row, int col) const {
  if (row < 1 || col < 1 || row > textRows() || col > textCols()) return 0;
  return textChars_[static_cast<std::size_t>((row - 1) * textCols() + (col - 1))];
}

Pixel Canvas::textColourAt(int row, int col) const {
  if (row < 1 || col < 1 || row > textRows() || col > textCols()) return Pixel::White;
  return textColours_[static_cast<std::size_t>((row - 1) * textCols() + (col - 1))];
}

}  // namespace platform
