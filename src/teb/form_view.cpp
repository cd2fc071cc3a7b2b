// The cursor keys' rules over the form view.
#include "teb/form_view.h"

namespace teb {

namespace {
constexpr int kWordStep = 5;
constexpr int kFirstViewRow = 2;
constexpr int kLastViewRow = kFirstViewRow + kPageRows - 1;  // 23

// After a move across: the cursor column follows the view and the screen column.
void settleColumn(FormView& v) { v.column = v.leftColumn + v.screenColumn - 1; }
}  // namespace

FormView FormView::start(int lines) {
  FormView v;
  v.page = pageHeightFor(lines);
  return v;
}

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
    v.topLine = std::min(v.topLine + 1, f.lines - v.page + 1);
  }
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
    v.leftColumn = std::max(1, v.leftColumn - kWordStep);
  } else {
    v.screenColumn = std::max(1, v.screenColumn - kWordStep);
  }
  settleColumn(v);
}

void moveRight(FormView& v, const FormExtent& f) {
  if (f.columns > kViewColumns && v.screenColumn == kViewColumns) {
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
  v.leftColumn = std::max(1, f.columns - kViewColumns + 1);
  v.screenColumn = std::min(kViewColumns, f.columns);
}

void keepInside(FormView& v, const FormExtent& f) {
  v.topLine = std::max(1, v.topLine);
  v.leftColumn = std::max(1, v.leftColumn);
  v.screenColumn = std::clamp(v.screenColumn, 1, std::min(kViewColumns, f.columns));
  v.column = std::clamp(v.column, 1, f.columns);
}

}  // namespace teb
