// The line output of both print runs: one form row to LPT1 in the run's print mode.
//
//   "L" LaserJet   LASERLN draws the graphics and prints the text over them;
//   "O" Other      the characters go as they are, line and shade characters included;
//   "T" Translate  the graphic characters first become plain look-alikes (PLAINTXT), then
//                  the line goes as in Other.
// In Other and Translate a font marker k sends code k without its blanks, then one blank; the
// line ends with CR LF (an empty line sends only these). Any mode text other than "L" and "T"
// prints as Other.
//
// Before that, the row is prepared as both runs print it: trailing blanks removed, then the
// fill-in field markers blanked (every 250, and an "N" or "T" right after one), so that an
// unfilled field prints as blanks.
//
// The cells of a row that came from a name (fromName, by position) are letters in every mode:
// never a field marker to blank, a line character to translate or a font marker to replace;
// in LaserJet mode they go in Roman-8, in the others as the code page 437 bytes they are.
#pragma once

#include <string>

#include "lib/form/form_grid.h"
#include "lib/prtline/prn_codes.h"
#include "lib/prtline/program.h"

namespace prtline {

// Blanks the field markers of a line in place: every 250, and an "N" or "T" right after one.
void blankFieldMarkers(std::string& line, const form::NameCells& fromName = {});

// A form row as it prints: without trailing blanks, field markers blanked, and in mode "T"
// translated with PLAINTXT. prepareLine makes it in line, whose buffer a page reuses.
std::string preparedLine(const std::string& row, const std::string& mode,
                         const form::NameCells& fromName = {});
void prepareLine(const std::string& row, const std::string& mode, const form::NameCells& fromName,
                 std::string& line);

// The Other and Translate output of a prepared line: characters, font-marker codes, CR LF.
std::string plainLineBytes(const std::string& line, const PrinterCodes& codes,
                           const form::NameCells& fromName = {});

// Every byte printFormLine sends for a row: the left margin's blanks, then the line.
std::string formLineBytes(const std::string& row, const std::string& mode,
                          const PrinterCodes& codes, int leftMargin = 0,
                          const form::NameCells& fromName = {});
// The same for a line already prepared (prepareLine), appended to out.
void appendPreparedLineBytes(std::string& out, const std::string& line, const std::string& mode,
                             const PrinterCodes& codes, int leftMargin,
                             const form::NameCells& fromName);

// Prints one form row: leftMargin blanks (the list program's left margin; 0 in the designer),
// then the prepared line through LASERLN or the plain output. Printer errors go to the trap
// that is installed, and in the list program to PRTERR while LASERLN sends.
void printFormLine(const std::string& row, const std::string& mode, const PrinterCodes& codes,
                   Program program, int leftMargin = 0, const form::NameCells& fromName = {});

}  // namespace prtline
