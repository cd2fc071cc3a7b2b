// The window of the screen onto the form: the cursor cell, the top line and left column shown,
// the cursor's screen position and the page height, and how the cursor keys move them. The
// edit loop moves the cursor with these rules; the marking loop moves its second cursor with
// the same ones.
//
// Invariants kept by every move (lines and columns are the form's size):
//   screenRow = line - topLine + 2, within 2..page + 1;
//   screenColumn = column - leftColumn + 1, within 1..80 and not beyond the columns;
//   1 <= topLine <= lines - page + 1, 1 <= leftColumn <= max(1, columns - 79).
#pragma once

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "platform/video.h"

namespace teb {

// The form view uses screen rows 2 to 23.
inline constexpr int kPageRows = 22;
inline constexpr int kViewColumns = 80;
// PgDn pages on while the top line is more than two pages of 22 above the last line.
inline constexpr int kPageDownReach = 44;

constexpr int pageHeightFor(int lines) { return std::min(kPageRows, lines); }

// What the view showed when it was last drawn: the form text under it, where, in which
// colour, and the cells it left on the screen. A redraw that would write exactly these cells
// again (nothing in the text, the view or on the screen changed since) is left out, so a key
// that changes nothing costs nothing.
class ShownView {
 public:
  // Whether the view of rows (from topLine, page rows, from leftColumn) in attr would write
  // the very cells the screen holds at rows 2 .. page + 1.
  bool unchanged(std::span<const std::string> rows, int topLine, int leftColumn, int page,
                 int attr, const platform::Video& video) const;
  // Whether the screen still holds the view as noted and the view merely moved by some rows
  // (rows > 0: down the form) or some columns (one of the two), the text under the part that
  // stays on screen unchanged: then moving those cells and drawing the rows or columns that
  // came in gives what a whole redraw would.
  bool moved(std::span<const std::string> rows, int topLine, int leftColumn, int page, int attr,
             const platform::Video& video, int& byRows, int& byColumns) const;
  void note(std::span<const std::string> rows, int topLine, int leftColumn, int page, int attr,
            const platform::Video& video);

 private:
  static constexpr int kRows = 22;
  bool screenAsNoted(int page, int attr, std::size_t rowCount,
                     const platform::Video& video) const;
  bool valid_ = false;
  int topLine_ = 0, leftColumn_ = 0, page_ = 0, attr_ = 0;
  std::size_t rowCount_ = 0;
  std::array<std::array<char, 80>, kRows> text_{};
  std::array<platform::Cell, kRows * platform::kScreenCols> cells_{};
};

struct FormView {
  int line = 1;          // the cell the commands act on
  int column = 1;
  int topLine = 1;       // the form line shown on screen row 2
  int leftColumn = 1;    // the form column shown in screen column 1
  int screenRow = 2;     // 2..23
  int screenColumn = 1;  // 1..80
  int page = kPageRows;  // the number of form lines shown
  ShownView shown;       // what the last redraw left on the screen

  // Line 1, column 1 at the top left of the screen, for a form of lines lines.
  static FormView start(int lines);
};

// The form's size as the moves see it.
struct FormExtent {
  int lines;
  int columns;
};

void moveUp(FormView& v, const FormExtent& f);
void moveDown(FormView& v, const FormExtent& f);
void moveLeft(FormView& v, const FormExtent& f);
void moveWordLeft(FormView& v, const FormExtent& f);    // Ctrl-Left: five columns
void moveRight(FormView& v, const FormExtent& f);
void moveWordRight(FormView& v, const FormExtent& f);   // Ctrl-Right: five columns
void movePageUp(FormView& v, const FormExtent& f);
void movePageDown(FormView& v, const FormExtent& f);
void moveLineStart(FormView& v, const FormExtent& f);   // Home and Enter
void moveLineEnd(FormView& v, const FormExtent& f);     // End

// The mouse: to the cell shown at screen (row, column), step by step as the cursor keys go
// there (a cell past the form's last line or column stops at it); and the view scrolled by
// lines (the wheel: < 0 up the form), the cursor staying on its screen row.
void moveToScreenCell(FormView& v, const FormExtent& f, int row, int column);
void scrollViewBy(FormView& v, const FormExtent& f, int lines);

// What every redraw makes true before the view is shown: top line and left column at least
// 1, the screen column within 1..80 and the columns, the cursor column within the columns.
void keepInside(FormView& v, const FormExtent& f);

}  // namespace teb
