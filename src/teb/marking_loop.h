// The marking loop: the user moves a second cursor to the other end or corner of what a
// command acts on and presses Enter (or Esc to cancel). The operation's mark character stands
// blinking at the first corner, row 25 shows "Bot:" with the second cursor's line and column,
// and, for the commands that ask for it, the marked rectangle is shown in reverse, the block
// being copied or moved travels with the second cursor, or a walk-about leaves its character
// in every cell the second cursor stops on.
//
// Used by the line drawing (Alt-H, Alt-V, Alt-B), the block commands (Alt-C, Alt-M, Alt-E,
// Alt-S), the walk-about (Alt-W), the field definition and the formula definition. The first
// cursor (the designer's view) never moves; the second starts on it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "teb/form_view.h"

namespace teb {

class Designer;

// The screen cells of a block as the form view shows it from its first corner, kept while the
// destination of a copy or move is chosen and shown wherever the second cursor goes.
class BlockImage {
 public:
  // The cells from screen (row, col) for height rows and width columns, not beyond row 23
  // and column 80.
  static BlockImage save(int row, int col, int height, int width);
  // Shows the cells with their top-left at screen (row, col), as far as they fit within
  // rows up to lastRow and columns up to lastCol (the form view).
  void show(int row, int col, int lastRow, int lastCol) const;

 private:
  int height_ = 0;
  int width_ = 0;
  std::vector<std::int16_t> cells_;
};

struct MarkingLoop {
  unsigned char mark = ' ';           // shown at the first corner in the anchor attribute
  bool highlight = false;             // the marked rectangle in reverse
  const BlockImage* image = nullptr;  // the block that travels with the second cursor
  bool walkAbout = false;             // the mark is left in every cell the second cursor stops on
};

// Runs the loop from the designer's cursor: the second cursor where Enter was pressed, or
// nothing after Esc.
std::optional<FormView> markSecondCorner(Designer& d, const MarkingLoop& how);

// Shows the form view from the view's top line and left column (as the marking loop does on
// every pass): the view's page of lines, min(80, columns) columns, in the normal attribute.
void showFormViewFrom(const Designer& d, const FormView& v);

// The block from the first cursor to the second, or nothing when the second cursor is above
// or left of the first.
struct Block {
  int top;
  int left;
  int bottom;
  int right;
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};
std::optional<Block> blockBetween(const FormView& first, const FormView& second);

}  // namespace teb
