// The join rules of the designer's ruled lines: which character of the current line style each
// cell of a new horizontal or vertical line gets, by looking at its four neighbours, and the
// plain box that does not join. Pure functions over the form text, so that every case of the
// rules can be tried on a small grid.
//
// The rules only ever recognise and write characters of the given style: a line of another
// style beside the new one is not joined. Lines and columns count from 1 and lie within the
// form (the drawing commands check their ends before they call these).
#pragma once

#include "lib/form/form_grid.h"
#include "lib/form/line_styles.h"
#include "teb/form_view.h"

namespace teb {

// A horizontal line on line row from column from to column to (from <= to), left to right.
void drawHorizontal(form::FormGrid& grid, const FormExtent& form, const form::LineChars& style,
                    int row, int from, int to);

// A vertical line in column col from line from to line to (from <= to), top to bottom.
void drawVertical(form::FormGrid& grid, const FormExtent& form, const form::LineChars& style,
                  int col, int from, int to);

// A box with (top, left) and (bottom, right) as corners (top < bottom, left < right): its
// corners and sides overwrite what they cover, and the cells inside are kept.
void drawBoxFrame(form::FormGrid& grid, const form::LineChars& style, int top, int left,
                  int bottom, int right);

// The role (1-12) a cell of a horizontal line takes, from what its neighbours reach and
// whether it is the line's first or last cell. The rows of the rule are tried in order, so
// a one-cell line takes the last-cell rule when it crosses a vertical line.
int horizontalRole(bool up, bool down, bool left, bool right, bool first, bool last);
// The same for a cell of a vertical line.
int verticalRole(bool left, bool right, bool up, bool down, bool first, bool last);

}  // namespace teb
