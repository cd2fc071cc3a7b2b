// The cursor keys' rules over the form view.
#include "teb/form_view.h"

#include <cstdlib>
#include <cstring>

namespace teb {

namespace {
// The word moves go this fixed number of columns and do not look at the text.
constexpr int kWordStep = 5;
constexpr int kFirstViewRow = 2;
constexpr int kLastViewRow = kFirstViewRow + kPageRows - 1;  // 23

// After a move across: the cursor column follows the view and the screen column.
void settleColumn(FormView& v) { v.column = v.leftColumn + v.screenColumn - 1; }
}  // namespace

// The page height is set here from the line count; the moves below read it and do not change it.
FormView FormView::start(int lines) {
  FormView v;
  v.page = pageHeightFor(lines);
  return v;
}

// Line, top line and screen row change together so that line = topLine + screenRow - 2 goes on
// holding: either the cursor row or the view moves, not both.
void moveUp(FormView& v, const FormExtent&) {
  if (v.line <= 1) return;
  --v.line;
  if (v.screenRow > kFirstViewRow) {
    --v.screenRow;
  } else {
    --v.topLine;
  }
}

void moveDown(FormView& v, const FormExtent& f) {
  if (v.line >= f.lines) return;
  ++v.line;
  if (v.screenRow < kLastViewRow) {
    ++v.screenRow;
  } else {
    // The cap keeps the last page full: with 100 lines and a page of 22 the top line stops at 79.
    v.topLine = std::min(v.topLine + 1, f.lines - v.page + 1);
  }
}

// The cursor walks to the cell with the same steps as the arrow keys, rows first and then columns,
// so the form's edges stop it as they stop the keys.
void moveToScreenCell(FormView& v, const FormExtent& f, int row, int column) {
  // Each step moves one line or column, or the view by one; the bound keeps a step that
  // cannot move (the form's edge) from looping.
  for (int steps = 0; steps < 2 * (kPageRows + kViewColumns); ++steps) {
    const FormView before = v;
    // The line test lets a target row below the last line fall through to the column steps;
    // moveDown would change nothing there and the walk would end too early.
    if (v.screenRow < row && v.line < f.lines) {
      moveDown(v, f);
    } else if (v.screenRow > row) {
      moveUp(v, f);
    } else if (v.screenColumn < column) {
      moveRight(v, f);
    } else if (v.screenColumn > column) {
      moveLeft(v, f);
    }
    // This also ends the walk on arrival, when no branch above has run.
    if (v.line == before.line && v.column == before.column && v.topLine == before.topLine &&
        v.leftColumn == before.leftColumn) {
      return;
    }
  }
}

void scrollViewBy(FormView& v, const FormExtent& f, int lines) {
  // The inner max keeps the clamp's bounds in order when the form is shorter than the page.
  const int top = std::clamp(v.topLine + lines, 1, std::max(1, f.lines - v.page + 1));
  v.line += top - v.topLine;
  v.topLine = top;
}

void moveLeft(FormView& v, const FormExtent&) {
  if (v.screenColumn == 1 && v.leftColumn > 1) {
    --v.leftColumn;
  } else {
    v.screenColumn = std::max(1, v.screenColumn - 1);
  }
  settleColumn(v);
}

void moveWordLeft(FormView& v, const FormExtent&) {
  if (v.screenColumn == 1 && v.leftColumn > 1) {
    // The view scrolls only from screen column 1; from screen column 3 the cursor first stops at
    // 1, and the next press scrolls.
    v.leftColumn = std::max(1, v.leftColumn - kWordStep);
  } else {
    v.screenColumn = std::max(1, v.screenColumn - kWordStep);
  }
  settleColumn(v);
}

void moveRight(FormView& v, const FormExtent& f) {
  if (f.columns > kViewColumns && v.screenColumn == kViewColumns) {
    // The view stops once the form's last column is at the right edge: for 100 columns, at left
    // column 21.
    if (v.leftColumn + kViewColumns - 1 < f.columns) ++v.leftColumn;
  } else if (v.screenColumn < kViewColumns && v.leftColumn + v.screenColumn - 1 < f.columns) {
    ++v.screenColumn;
  }
  settleColumn(v);
}

void moveWordRight(FormView& v, const FormExtent& f) {
  if (f.columns > kViewColumns && v.screenColumn == kViewColumns) {
    v.leftColumn = std::min(v.leftColumn + kWordStep, f.columns - kViewColumns + 1);
  } else {
    // This is not held to the form's width: in a form of 60 columns, 58 becomes 63, and keepInside
    // brings it back to 60 at the next redraw.
    v.screenColumn = std::min(kViewColumns, v.screenColumn + kWordStep);
  }
  settleColumn(v);
}

void movePageUp(FormView& v, const FormExtent&) {
  if (v.topLine - v.page > 0) {
    v.topLine -= v.page;
    v.line -= v.page;
  } else {
    v.topLine = 1;
    v.line = 1;
    v.screenRow = kFirstViewRow;
  }
}

void movePageDown(FormView& v, const FormExtent& f) {
  if (v.topLine + kPageDownReach < f.lines) {
    v.topLine += v.page;
    v.line += v.page;
  } else {
    v.topLine = f.lines - v.page + 1;
    v.line = f.lines;
    v.screenRow = kLastViewRow;
  }
  v.screenRow = std::min({v.screenRow, v.line + 1, v.page + 1});
}

void moveLineStart(FormView& v, const FormExtent&) {
  v.column = 1;
  v.screenColumn = 1;
  v.leftColumn = 1;
}

void moveLineEnd(FormView& v, const FormExtent& f) {
  v.column = f.columns;
  // For 100 columns this gives left column 21 and screen column 80; for 60 columns, 1 and 60.
  v.leftColumn = std::max(1, f.columns - kViewColumns + 1);
  v.screenColumn = std::min(kViewColumns, f.columns);
}

void keepInside(FormView& v, const FormExtent& f) {
  v.topLine = std::max(1, v.topLine);
  v.leftColumn = std::max(1, v.leftColumn);
  v.screenColumn = std::clamp(v.screenColumn, 1, std::min(kViewColumns, f.columns));
  v.column = std::clamp(v.column, 1, f.columns);
}

namespace {

// The 80 bytes of a form row from column leftColumn on, blanks beyond its end, as the view
// shows them.
void viewBytes(const std::string& row, int leftColumn, std::array<char, 80>& out) {
  const auto from = static_cast<std::size_t>(std::max(0, leftColumn - 1));
  // A row of 90 characters seen from column 21 gives 70 bytes and 10 blanks; a row that ends
  // before the view gives blanks only.
  const std::size_t n = from < row.size() ? std::min<std::size_t>(80, row.size() - from) : 0;
  if (n > 0) std::memcpy(out.data(), row.data() + from, n);
  if (n < 80) std::memset(out.data() + n, ' ', 80 - n);
}

// The same 80 bytes, read where they lie in the row when it reaches that far (the usual case:
// nothing is copied), else copied into spare.
const char* viewBytesOf(const std::string& row, int leftColumn, std::array<char, 80>& spare) {
  const auto from = static_cast<std::size_t>(std::max(0, leftColumn - 1));
  // The pointer returned here is good only while the row is unchanged, and the one into spare only
  // until spare is filled again.
  if (from + 80 <= row.size()) return row.data() + from;
  viewBytes(row, leftColumn, spare);
  return spare.data();
}

const platform::Cell* viewCells(const platform::Video& video) {
  return video.cells().data() + platform::kScreenCols;  // from screen row 2
}

}  // namespace

// Comparing the cells themselves finds anything drawn over the view since note, such as a message
// box. The page range is tested first because page sets the length compared.
bool ShownView::screenAsNoted(int page, int attr, std::size_t rowCount,
                              const platform::Video& video) const {
  return valid_ && page == page_ && attr == attr_ && rowCount == rowCount_ && page >= 0 &&
         page <= kRows &&
         std::memcmp(viewCells(video), cells_.data(),
                     sizeof(platform::Cell) * static_cast<std::size_t>(page) *
                         platform::kScreenCols) == 0;
}

// Both the screen and the text must match the note: an edit to the form changes the text while the
// cells still show the old one.
bool ShownView::unchanged(std::span<const std::string> rows, int topLine, int leftColumn, int page,
                          int attr, const platform::Video& video) const {
  if (topLine != topLine_ || leftColumn != leftColumn_ ||
      !screenAsNoted(page, attr, rows.size(), video)) {
    return false;
  }
  std::array<char, 80> bytes;
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(page));
  for (std::size_t r = 0; r < shown; ++r) {
    if (std::memcmp(viewBytesOf(rows[r], leftColumn, bytes), text_[r].data(), 80) != 0) {
      return false;
    }
  }
  return true;
}

bool ShownView::moved(std::span<const std::string> rows, int topLine, int leftColumn, int page,
                      int attr, const platform::Video& video, int& byRows, int& byColumns) const {
  // Positive means the view moved down or right. Both are set even when the answer is false, so
  // they count only after true. Exactly one may be nonzero; a diagonal move is refused.
  byRows = topLine - topLine_;
  byColumns = leftColumn - leftColumn_;
  // The rows are given from the top line on, so a view moved down has as many fewer.
  if ((byRows != 0) == (byColumns != 0) || std::abs(byRows) >= page ||
      std::abs(byColumns) >= kViewColumns || rows.size() < static_cast<std::size_t>(page) ||
      rowCount_ < static_cast<std::size_t>(page) ||
      static_cast<long long>(rows.size()) + byRows != static_cast<long long>(rowCount_) ||
      !screenAsNoted(page, attr, rowCount_, video)) {
    return false;
  }
  std::array<char, 80> bytes;
  const auto keep = static_cast<std::size_t>(kViewColumns - std::abs(byColumns));
  for (int r = 0; r < page; ++r) {
    const int was = r + byRows;  // the noted row that held this one's text
    // Rows that came into view have no noted row to compare with; drawScrolledView draws them.
    if (was < 0 || was >= page) continue;
    const char* shown = viewBytesOf(rows[static_cast<std::size_t>(r)], leftColumn, bytes);
    // Only the columns visible before and after are compared. For byColumns 5, bytes 0-74 now must
    // equal bytes 5-79 then; for -5, the offsets change sides.
    const char* now = shown + (byColumns < 0 ? -byColumns : 0);
    const char* then = text_[static_cast<std::size_t>(was)].data() + (byColumns > 0 ? byColumns : 0);
    if (std::memcmp(now, then, keep) != 0) return false;
  }
  return true;
}

// To be called after drawing, since the cells are copied from the screen as it stands.
void ShownView::note(std::span<const std::string> rows, int topLine, int leftColumn, int page,
                     int attr, const platform::Video& video) {
  // A page out of range leaves the note invalid, so the next redraw draws the whole view.
  valid_ = page >= 0 && page <= kRows;
  if (!valid_) return;
  topLine_ = topLine;
  leftColumn_ = leftColumn;
  page_ = page;
  attr_ = attr;
  rowCount_ = rows.size();
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(page));
  for (std::size_t r = 0; r < shown; ++r) viewBytes(rows[r], leftColumn, text_[r]);
  std::memcpy(cells_.data(), viewCells(video),
              sizeof(platform::Cell) * static_cast<std::size_t>(page) * platform::kScreenCols);
}

}  // namespace teb
