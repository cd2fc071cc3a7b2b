// One printed page as the emulated printer built it: the sheet's size and what was put on
// it, in dots of 1/300 inch from the sheet's top-left corner (x right, y down), in the order
// the job drew it.
//
// Invariants (checked by the interpreter's tests):
//   1. every rectangle has a positive width and height and lies inside 0..kMaxExtent;
//   2. every glyph's position, and its cell's right and bottom at its font, lie inside
//      0..kMaxExtent; its font indexes fonts;
//   3. rects.size() <= kMaxRects and glyphs.size() <= kMaxGlyphs (marks beyond are dropped and
//      `dropped` counts them), so a page never holds more than a few megabytes;
//   4. right and bottom are the largest x and y any mark reaches, inside 0..kMaxExtent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace pcl {

// The largest distance from the sheet's corner a mark may reach: far beyond any sheet, so a
// form that is too big for the paper is scaled down rather than cut, yet bounded.
inline constexpr float kMaxExtent = 9000;  // 30 inches
inline constexpr std::size_t kMaxRects = 1u << 18;
inline constexpr std::size_t kMaxGlyphs = 1u << 19;

enum class Fill : std::uint8_t {
  Black,  // a rule (*c0P)
  White,  // erased (*c1P)
  Shade,  // a shading, level = its percentage 1-100 (*c2P)
  Hatch,  // a cross-hatch pattern, level = 1-6 (*c3P)
};

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;
  Fill fill = Fill::Black;
  std::uint8_t level = 0;
};

struct FontSpec {
  float size = 50;  // the em in dots: 0.6 em is the character width
  bool bold = false;
  bool italic = false;
  bool operator==(const FontSpec&) const = default;
};

struct Glyph {
  float x = 0, y = 0;  // the left edge of the character cell on its baseline
  char32_t ch = 0;
  std::uint8_t font = 0;
};

struct Page {
  int width = 2550, height = 3300;  // the sheet, as printed (landscape: the long side across)
  int edge = 75;                     // the printer's unprintable edge on this sheet
  std::vector<Rect> rects;
  std::vector<Glyph> glyphs;
  std::vector<FontSpec> fonts;
  float right = 0, bottom = 0;
  std::size_t dropped = 0;

  bool blank() const { return rects.empty() && glyphs.empty(); }
};

class PageSink {
 public:
  virtual ~PageSink() = default;
  virtual void page(const Page& p) = 0;
};

}  // namespace pcl
