// Copying and moving a block of the form text to a new top-left cell, the rule behind Alt-C
// and Alt-M: a pure function over the form text, so that the order of copying and the
// overlap rule can be tried on small grids.
//
// A destination above the block is copied top-down, any other bottom-up, so that no source
// line is overwritten before it is copied. A copy never joins lines: the destination cells
// are overwritten, blanks included.
#pragma once

#include "lib/form/form_grid.h"
#include "teb/form_view.h"
#include "teb/marking_loop.h"

namespace teb {

// Copies block (moves it when move is set) so that its top-left lands on (line, column), a
// cell of the form. The block's width is cut at the form's last column. A move blanks the
// cells it leaves; on the same lines, with the destination overlapping the block, only the
// columns the block leaves behind. False, for the beep, when the destination is the block
// itself (nothing done) or when copying bottom-up reaches a line beyond the form (the copy
// stops there; as copying starts at the bottom line, nothing is copied).
bool copyBlockTo(form::FormGrid& grid, const FormExtent& form, const Block& block, int line,
                 int column, bool move);

}  // namespace teb
