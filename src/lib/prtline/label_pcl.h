// The LaserJet bytes that lay forms on a sheet of labels (label_sheet.h). A form's lines are
// the ones the page gets (laser_line.h); what changes is where each begins. On a page a line
// follows the one before it (CR LF from the top margin down); on a sheet each line is put at
// its own place, in dots from the sheet's corner:
//
//   sheet start  ESC E, the sheet's paper (ESC & l # A), the base font, a top margin of 0
//                (ESC & l 0 E: dot rows then count from the sheet's top edge) and a left
//                margin of 0;
//   a line       the cursor to the line's start (ESC * p # x # Y; a label left of the
//                printer's logical page gets there by a move back, ESC * p - # X), then the
//                line's bytes without their CR LF, so that nothing runs on to the next line
//                and no line feed near the bottom edge can eject the sheet;
//   run end      ESC E, as a page's end.
// Line r of a label (0 for the first) has its baseline 37 + 50 r dots below the label's top
// edge: the first line of a page lies as far below the page's top margin.
#pragma once

#include <string>

#include "lib/form/form_grid.h"
#include "lib/prtline/label_sheet.h"
#include "lib/prtline/prn_codes.h"

namespace prtline {

inline constexpr int kFirstBaseline = 37;

std::string labelSheetStart(const LabelSheet& sheet);

// The move to the start of printed line r (0-based) of the label at place.
std::string labelLineOrigin(const LabelSheet& sheet, const LabelPlace& place, int r);

// The LaserJet bytes of a form row in a label: the left margin's blanks and the line as
// formLineBytes gives it, without the CR LF; "" for a row that prints nothing.
std::string labelLineBytes(const std::string& row, const PrinterCodes& codes, int leftMargin,
                           const form::NameCells& fromName = {});

}  // namespace prtline
