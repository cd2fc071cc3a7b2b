// LASERLN, the LaserJet print-line renderer: one form line as PCL, every graphic character
// drawn with rules and shaded areas relative to the cursor, then the text printed over them.
//
// The line is drawn in cells of 30 x 50 dots (10 characters per inch, 6 lines per inch); a
// cell's reference point is its left edge on the baseline and it reaches from 36 dots above
// the baseline to 14 below. Lines are 3 dots thick and meet those of the neighbouring cells
// and rows. No absolute position is used: the line start is pushed on the printer's position
// stack and popped for the text, so neither margins nor the page position matter.
//
//   1. An empty line is CR LF and nothing else.
//   2. Push the position, select the base font (each line starts in it, whatever codes the
//      line before switched to).
//   3. Graphics: every position moves the cursor exactly one cell to the right, by a blank
//      or by a drawing whose moves add up to 30 dots across and none down:
//      - the continuous-shade marker 240 opens a span up to the next 240 (S cells, both
//        markers included) and shades it as one area in the darkness of the first shade
//        character found from it to the end of the line; the next 240 closes the span. A
//        marker with no shade after it opens nothing; one with no partner shades just the
//        width of one cell around its left edge;
//      - runs of equal 176-178, 196, 205, 219, 220 and 223 are drawn as one rule or one area
//        (the line's last position is never joined to a run before it);
//      - shades inside an open span, text, blanks, font markers and every character outside
//        the graphic table are blanks here.
//      A shaded area reaches half a cell beyond its cells on both sides and from 63 dots above
//      the baseline to 37 below, so that it meets the lines of a box around it.
//   4. Pop back to the line start.
//   5. Text: every graphic character (176-223, 240) is a blank, a font marker sends its code
//      and a blank, a letter above 127 goes as its Roman-8 code (the set the job selects; the
//      nearest ASCII form where Roman-8 has none), every other character as it is.
//   A cell that came from a name (fromName) is a letter in both passes: a blank among the
//   graphics, never part of a run or a span, and its Roman-8 code in the text.
//   6. CR LF.
#pragma once

#include <string>

#include "lib/form/form_grid.h"
#include "lib/prtline/prn_codes.h"
#include "lib/prtline/program.h"

namespace prtline {

// The bytes of one line (the form line without trailing blanks, field markers blanked).
std::string renderLaserLine(const std::string& line, const PrinterCodes& codes,
                            const form::NameCells& fromName = {});
// The same bytes appended to out (a print that sends a whole page at once).
void appendLaserLine(std::string& out, const std::string& line, const PrinterCodes& codes,
                     const form::NameCells& fromName = {});

// Sends renderLaserLine(line) to LPT1. mode (the print-mode text) is not consulted. In the
// list program PRTERR is the error trap while the line is sent; the designer keeps its own.
// The printer port has no automatic line breaks, so no line width needs setting.
void LASERLN(const std::string& line, const std::string& mode, const PrinterCodes& codes,
             Program program, const form::NameCells& fromName = {});

}  // namespace prtline
