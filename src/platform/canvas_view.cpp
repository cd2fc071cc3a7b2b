// The canvas shown as sixel graphics, as braille or quadrant cells, and as a PNG; the device
// attributes answer that tells whether a terminal draws sixel graphics.
#include "platform/canvas_view.h"

#include <algorithm>
#include <array>

#include "platform/png_writer.h"
#include "platform/text/ascii_case.h"
#include "platform/text/cp437.h"
#include "platform/video.h"

namespace platform {
namespace {

// The part of the canvas one dot (or cell) of a grid of across x down stands for.
struct Share {
  int left, top, right, bottom;  // right and bottom excluded
  int width() const { return right - left; }
  int height() const { return bottom - top; }
};

// Each edge is worked out afresh from the column or row number, so the right edge of one share is
// the left edge of the next and the shares cover the canvas without gap or overlap, even when the
// sizes do not divide evenly. With 720 pixels over 160 dots, dot 0 takes pixels 0 to 3 and dot 1
// takes pixels 4 to 8.
Share shareOf(const Canvas& canvas, int col, int row, int across, int down) {
  const long long w = canvas.width();
  const long long h = canvas.height();
  return {static_cast<int>(col * w / across), static_cast<int>(row * h / down),
          static_cast<int>((col + 1) * w / across), static_cast<int>((row + 1) * h / down)};
}

// An empty share counts 0. The share must lie inside the canvas, which holds for what shareOf
// returns when col < across and row < down.
int countOf(const Canvas& canvas, const Share& share, Pixel colour) {
  int n = 0;
  for (int y = share.top; y < share.bottom; ++y) {
    for (int x = share.left; x < share.right; ++x) n += canvas.at(x, y) == colour ? 1 : 0;
  }
  return n;
}

// Braille dot bits by (column, row) inside the cell.
constexpr std::array<std::array<unsigned, 4>, 2> kBrailleDot = {{{0x01, 0x02, 0x04, 0x40},
                                                                 {0x08, 0x10, 0x20, 0x80}}};
// Quadrant characters by bits: 1 top left, 2 top right, 4 bottom left, 8 bottom right.
constexpr std::array<char32_t, 16> kQuadrant = {U' ',      U'\u2598', U'\u259D', U'\u2580',
                                                U'\u2596', U'\u258C', U'\u259E', U'\u259B',
                                                U'\u2597', U'\u259A', U'\u2590', U'\u259C',
                                                U'\u2584', U'\u2599', U'\u259F', U'\u2588'};

// Values out of range are pulled to the nearest end, 0 to 1 and 9 to 4. sixelImage divides by the
// result, so it must not be 0.
int clampRepeat(int rowRepeat) { return std::clamp(rowRepeat, 1, 4); }

}  // namespace

std::vector<ViewCell> canvasCells(const Canvas& canvas, CanvasView view) {
  const bool braille = view != CanvasView::Blocks;
  const int across = 2;
  const int down = braille ? 4 : 2;
  // The canvas's text can replace dots only when its grid is the screen's grid; otherwise a text
  // cell would not line up with a view cell, and the pixels alone are used.
  const bool textCellsAreScreenCells =
      canvas.textCols() == kScreenCols && canvas.textRows() == kScreenRows;
  // Every cell starts as a normal blank, and the loops below change only what differs from that.
  std::vector<ViewCell> cells(static_cast<std::size_t>(kScreenRows * kScreenCols));
  for (int row = 0; row < kScreenRows; ++row) {
    for (int col = 0; col < kScreenCols; ++col) {
      ViewCell& cell = cells[static_cast<std::size_t>(row * kScreenCols + col)];
      if (textCellsAreScreenCells) {
        // textAt and textColourAt count rows and columns from 1. A code of 0 means no text in the
        // cell, which is then drawn from its pixels.
        if (const std::uint8_t ch = canvas.textAt(row + 1, col + 1); ch != 0) {
          cell = {cp437ToUnicode(ch), canvas.textColourAt(row + 1, col + 1) == Pixel::Black};
          continue;
        }
      }
      const Share whole = shareOf(canvas, col, row, kScreenCols, kScreenRows);
      // A strict majority is needed: in a share of 8 x 8 pixels, 33 white ones make the cell
      // inverse (66 > 64) and 32 do not. Marking the minority colour keeps fine detail visible on
      // both light and dark ground.
      cell.inverse = 2 * countOf(canvas, whole, Pixel::White) > whole.width() * whole.height();
      const Pixel mark = cell.inverse ? Pixel::Black : Pixel::White;
      unsigned bits = 0;
      for (int i = 0; i < across; ++i) {
        for (int j = 0; j < down; ++j) {
          const int dotCol = col * across + i;
          // The dots are shares of one grid over the whole canvas. Its edges coincide with the
          // cell's at every cell border, so the dots of a cell cover exactly the pixels counted in
          // whole.
          const Share dot = shareOf(canvas, dotCol, row * down + j, kScreenCols * across, kScreenRows * down);
          const int marked = countOf(canvas, dot, mark);
          // A cell has two dot columns, so dotCol % 2 equals i and a lone marked pixel shows only
          // in the left one.
          const bool shows = marked >= 2 || (marked == 1 && dotCol % 2 == 0);
          if (!shows) continue;
          // For quadrants the bit follows the order of kQuadrant: i = 1, j = 1 gives 1 << 3 = 8,
          // bottom right.
          bits |= braille ? kBrailleDot[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]
                          : 1u << (2 * j + i);
        }
      }
      // A full left column of braille gives 0x01 + 0x02 + 0x04 + 0x40 = 0x47, so U+2847. Without
      // bits the glyph stays a space, and an inverse cell then shows solid light.
      if (bits != 0) cell.glyph = braille ? static_cast<char32_t>(0x2800 + bits) : kQuadrant[bits];
    }
  }
  return cells;
}

char asciiViewGlyph(char32_t glyph) {
  // The dots as a grid of 2 columns by up to 4 rows.
  std::array<std::array<bool, 4>, 2> dot{};
  int rows = 4;
  if (glyph >= 0x2800 && glyph <= 0x28FF) {
    const unsigned bits = static_cast<unsigned>(glyph - 0x2800);
    for (std::size_t i = 0; i < 2; ++i) {
      for (std::size_t j = 0; j < 4; ++j) dot[i][j] = (bits & kBrailleDot[i][j]) != 0;
    }
  } else if (const auto q = std::find(kQuadrant.begin(), kQuadrant.end(), glyph);
             q != kQuadrant.end()) {
    // The position in kQuadrant is itself the bit pattern. A space is found at position 0, has no
    // dots and comes out as a space below.
    const auto bits = static_cast<unsigned>(q - kQuadrant.begin());
    rows = 2;
    for (std::size_t i = 0; i < 2; ++i) {
      for (std::size_t j = 0; j < 2; ++j) dot[i][j] = (bits & (1u << (2 * j + i))) != 0;
    }
  } else {
    const int code = unicodeToCp437(glyph);
    return code < 0 ? '?' : cp437ToAscii(static_cast<std::uint8_t>(code));
  }
  int count = 0;
  std::array<bool, 2> inColumn{};
  std::array<bool, 4> inRow{};
  for (std::size_t i = 0; i < 2; ++i) {
    for (std::size_t j = 0; j < static_cast<std::size_t>(rows); ++j) {
      if (!dot[i][j]) continue;
      ++count;
      inColumn[i] = true;
      inRow[j] = true;
    }
  }
  const int columnsUsed = (inColumn[0] ? 1 : 0) + (inColumn[1] ? 1 : 0);
  const auto rowsUsed = std::count(inRow.begin(), inRow.end(), true);
  if (count == 0) return ' ';
  if (count == 1) return '.';
  // Nearly full means at most one dot missing: 7 of 8 in braille, 3 of 4 in quadrants. The order
  // of these tests matters: a full column of 4 braille dots is not caught here and becomes "|",
  // and two diagonal quadrants pass every test and become "+".
  if (count >= 2 * rows - 1) return '#';
  if (columnsUsed == 1) return '|';
  if (rowsUsed == 1) return inRow[static_cast<std::size_t>(rows - 1)] ? '_' : '-';
  return '+';
}

int displayRowRepeat(const Canvas& canvas) { return canvas.height() <= 200 ? 2 : 1; }

// The image is built in bands of six displayed rows, each painted in a white pass and then a black
// one. One character of a pass stands for six pixels, one above the other.
std::string sixelImage(const Canvas& canvas, int rowRepeat) {
  rowRepeat = clampRepeat(rowRepeat);
  const int width = canvas.width();
  const int height = canvas.height() * rowRepeat;
  // The header gives a pixel aspect of 1:1 and the size after row repetition, then defines colour
  // 0 as black and colour 1 as white in percentages of red, green and blue.
  std::string out = "\x1bPq\"1;1;" + std::to_string(width) + ";" + std::to_string(height) +
                    "#0;2;0;0;0#1;2;100;100;100";
  std::string pass;
  for (int band = 0; band * 6 < height; ++band) {
    if (band > 0) out += '-';
    bool firstPass = true;
    for (const Pixel colour : {Pixel::White, Pixel::Black}) {
      pass.assign(static_cast<std::size_t>(width), '?');
      for (int x = 0; x < width; ++x) {
        unsigned bits = 0;
        for (int k = 0; k < 6; ++k) {
          const int y = band * 6 + k;
          // y counts displayed rows, so with rowRepeat 2 the first band reads canvas rows 0, 0, 1,
          // 1, 2, 2. The last band may be short: 400 rows make 67 bands, the last with 4 rows, and
          // its missing rows stay 0 instead of being read past the canvas.
          if (y < height && canvas.at(x, y / rowRepeat) == colour) bits |= 1u << k;
        }
        pass[static_cast<std::size_t>(x)] = static_cast<char>('?' + bits);
      }
      const std::size_t used = pass.find_last_not_of('?');
      if (used == std::string::npos) continue;  // no pixel of this colour in the band
      // "$" returns to the left edge of the same band, so the second colour is laid over the
      // first. It is needed only when an earlier pass wrote something.
      if (!firstPass) out += '$';
      firstPass = false;
      out += colour == Pixel::White ? "#1" : "#0";
      // Runs of four or more are written as a repeat count.
      for (std::size_t x = 0; x <= used;) {
        std::size_t run = 1;
        while (x + run <= used && pass[x + run] == pass[x]) ++run;
        // A repeat count takes at least three characters, so it saves nothing on a run of three.
        // Twelve "~" become "!12~".
        if (run >= 4) {
          out += '!' + std::to_string(run) + pass[x];
        } else {
          out.append(run, pass[x]);
        }
        x += run;
      }
    }
  }
  out += "\x1b\\";
  return out;
}

// Whole rows of stride bytes are copied as they are, so the packed one-bit pixels go to the
// encoder unchanged and only the number of rows grows.
std::string canvasPng(const Canvas& canvas, int rowRepeat) {
  rowRepeat = clampRepeat(rowRepeat);
  const auto stride = static_cast<std::size_t>(canvas.stride());
  std::vector<std::uint8_t> rows;
  rows.reserve(canvas.bits().size() * static_cast<std::size_t>(rowRepeat));
  for (std::size_t y = 0; y < static_cast<std::size_t>(canvas.height()); ++y) {
    const auto from = canvas.bits().begin() + static_cast<std::ptrdiff_t>(y * stride);
    for (int k = 0; k < rowRepeat; ++k) rows.insert(rows.end(), from, from + static_cast<std::ptrdiff_t>(stride));
  }
  // A canvas is at most 4096 pixels a side, well inside what a PNG can hold.
  return encodePng(canvas.width(), canvas.height() * rowRepeat, 1, rows).value();
}

std::optional<DeviceAttributes> findDeviceAttributes(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos; at = bytes.find("\x1b[?", at + 1)) {
    std::size_t i = at + 3;
    int index = 0;
    int value = 0;
    int termClass = 0;
    bool sixel = false;
    bool digits = false;
    for (; i < bytes.size(); ++i) {
      const char ch = bytes[i];
      if (ch >= '0' && ch <= '9') {
        // The cap keeps a long string of digits from overflowing the int.
        value = std::min(value * 10 + (ch - '0'), 9999);
        digits = true;
        continue;
      }
      // Any other byte means this is not the answer, and the search goes on behind this
      // introducer.
      if (ch != ';' && ch != 'c') break;
      if (index == 0) {
        termClass = value;
      } else if (digits && value == 4) {
        sixel = true;
      }
      ++index;
      value = 0;
      digits = false;
      // "ESC [ ? 62 ; 4 c" with nothing before it gives begin 0, end 8 and sixel true. With class
      // 1 the same attribute leaves sixel false.
      if (ch == 'c') return DeviceAttributes{at, i + 1, sixel && termClass >= 62};
    }
    // Only digits and semicolons followed the introducer up to the end, so no later answer can be
    // hidden in them.
    if (i == bytes.size()) return std::nullopt;  // the answer is still arriving
  }
  return std::nullopt;
}

// These two words must stay the ones chooseCanvasView settles without looking at terminalHasSixel.
bool canvasViewAsksTerminal(std::string_view setting) {
  return !equalsIgnoringCase(setting, "braille") && !equalsIgnoringCase(setting, "blocks");
}

CanvasViewChoice chooseCanvasView(std::string_view setting, std::optional<bool> terminalHasSixel) {
  if (equalsIgnoringCase(setting, "braille")) return {CanvasView::Braille, ""};
  if (equalsIgnoringCase(setting, "blocks")) return {CanvasView::Blocks, ""};
  if (equalsIgnoringCase(setting, "sixel")) {
    if (terminalHasSixel.value_or(true)) return {CanvasView::Sixel, ""};
    return {CanvasView::Braille,
            "This terminal has no sixel graphics (ZOR_GRAPHICS=sixel).  Shown in braille."};
  }
  // Here silence counts as no sixel, whereas under the setting "sixel" it counts as yes.
  return {terminalHasSixel.value_or(false) ? CanvasView::Sixel : CanvasView::Braille, ""};
}

std::vector<ViewCell> withNote(std::vector<ViewCell> cells, std::string_view note) {
  // With fewer cells than a full screen, row 25 would lie past the end of the vector.
  if (note.empty() || cells.size() < static_cast<std::size_t>(kScreenRows * kScreenCols)) {
    return cells;
  }
  const std::size_t shown = std::min<std::size_t>(note.size(), kScreenCols);
  // A note over 80 bytes is cut. One of 61 starts at column 9, counted from 0, the odd blank
  // falling on the right.
  const std::size_t from = (kScreenCols - shown) / 2;
  const auto row = cells.begin() + (kScreenRows - 1) * kScreenCols;
  for (std::size_t c = 0; c < static_cast<std::size_t>(kScreenCols); ++c) {
    const bool inNote = c >= from && c < from + shown;
    row[static_cast<std::ptrdiff_t>(c)] = {
        inNote ? static_cast<char32_t>(static_cast<unsigned char>(note[c - from])) : U' ', true};
  }
  return cells;
}

}  // namespace platform
