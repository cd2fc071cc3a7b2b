// The preview's drawing: the page frame, the scales, and each form line walked cell by cell
// with the pen, drawing shade runs, continuous-shade spans and runs of line characters.
#include "lib/form/preview_draw.h"

#include <algorithm>
#include <string_view>

#include "lib/form/char_classes.h"
#include "lib/form/form_grid.h"

namespace form {
namespace {

using platform::Canvas;
using platform::Pixel;

// What the preview makes of a cell: lines are the line-drawing characters and the solid
// blocks; text, blanks and every other marker draw nothing.
enum class DrawClass { Shade, Marker, Line, Other };

DrawClass drawClassOf(std::uint8_t code) {
  switch (classOf(code)) {
    case CharClass::Shade:
      return DrawClass::Shade;
    case CharClass::ContinuousShade:
      return DrawClass::Marker;
    case CharClass::LineDrawing:
    case CharClass::SolidBlock:
      return DrawClass::Line;
    default:
      return DrawClass::Other;
  }
}

// One form line, cells counted from 1 up to the form's width; anything past the row's
// stored text reads as a blank.
class FormLine {
 public:
  FormLine(std::string_view text, int columns) : text_(text), columns_(columns) {}
  std::uint8_t at(int c) const {
    const auto i = static_cast<std::size_t>(c - 1);
    return i < text_.size() ? static_cast<std::uint8_t>(text_[i]) : std::uint8_t{' '};
  }
  // How many cells from c on (c itself included, never past the last column) satisfy keep.
  template <typename Keep>
  int runFrom(int c, Keep keep) const {
    int n = 1;
    while (c + n <= columns_ && keep(at(c + n))) ++n;
    return n;
  }

 private:
  std::string_view text_;
  int columns_;
};

void drawFrame(Canvas& canvas) {
  canvas.fillRect(38, 8, 637, 199, Pixel::White);
  canvas.text(1, 1, kColumnScale, Pixel::White);
  canvas.text(2, 1, "Row:", Pixel::White);
  constexpr struct {
    int row;
    const char* label;
  } kRowScale[] = {{3, "  5"}, {8, " 25"}, {13, " 45"}, {18, " 65"}, {23, " 85"}};
  for (const auto& mark : kRowScale) canvas.text(mark.row, 2, mark.label, Pixel::White);
}

void drawLine(Canvas& canvas, const FormLine& line, int r, int columns) {
  const int y = kPreviewTop + kPreviewLineHeight * (r - 1);
  const int rightEdge = kPreviewLeft + kPreviewCellWidth * columns;
  canvas.moveTo(kPreviewLeft, y);
  int c = 1;
  while (c <= columns) {
    const std::uint8_t code = line.at(c);
    const DrawClass kind = drawClassOf(code);
    const int x = canvas.pen().x;  // the left edge of column c
    if (kind == DrawClass::Shade && c != columns) {
      const int n = line.runFrom(c, [code](std::uint8_t next) { return next == code; });
      canvas.lineTo(std::min(x + kPreviewCellWidth * n, rightEdge), y, Pixel::Black, kShadePattern);
      c += n;
    } else if (kind == DrawClass::Marker && c != columns) {
      // The span reaches the next marker on the line, that cell included; the cells inside
      // it are still drawn by their own classes.
      int n = 1;
      for (int d = c + 1; d <= columns; ++d) {
        if (line.at(d) == kContinuousShade) {
          n = d - c + 1;
          break;
        }
      }
      canvas.lineTo(std::min(x + kPreviewCellWidth * n, rightEdge), y, Pixel::Black, kShadePattern);
      canvas.moveTo(kPreviewLeft + kPreviewCellWidth * c, y);
      c += 1;
    } else if (kind == DrawClass::Line) {
      const int n = line.runFrom(c, [](std::uint8_t next) { return drawClassOf(next) == DrawClass::Line; });
      if (n == 1) {
        // A tick one pixel above and below the line: the ticks of a column of vertical
        // characters, 2 pixels apart, join into one vertical line.
        canvas.moveBy(0, -1);
        canvas.lineBy(0, 2, Pixel::Black);
        canvas.moveBy(0, -1);
      } else {
        canvas.lineBy(kPreviewCellWidth * (n - 1), 0, Pixel::Black);
      }
      canvas.moveBy(kPreviewCellWidth, 0);
      c += n;
    } else {
      // Text, blanks and the other markers draw nothing; so do shading and markers in the
      // last column.
      const int n = line.runFrom(c, [](std::uint8_t next) { return drawClassOf(next) == DrawClass::Other; });
      canvas.moveBy(kPreviewCellWidth * n, 0);
      c += n;
    }
  }
}

}  // namespace

platform::Canvas drawPreview(std::span<const std::string> lines, int lineCount, int columnCount,
                             int displayKind) {
  Canvas canvas = Canvas::forDisplayKind(displayKind);
  drawFrame(canvas);
  const int rows = std::clamp(lineCount, 0, kMaxLines);
  const int columns = std::clamp(columnCount, 0, kMaxColumns);
  for (int r = 1; r <= rows; ++r) {
    const std::string_view text =
        static_cast<std::size_t>(r - 1) < lines.size() ? std::string_view(lines[static_cast<std::size_t>(r - 1)])
                                                       : std::string_view();
    drawLine(canvas, FormLine(text, columns), r, columns);
  }
  return canvas;
}

}  // namespace form
