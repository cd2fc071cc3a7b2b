// PRNCODES, the 20 printer control codes that the font markers of a form send, and their
// loading from ZRK.CFG (format in code_file.h). Each program holds one table for its whole
// run and passes it to the line output.
//
// Font marker k (1-20) is the character 146 + k: 147-155 Alt-1 ... Alt-9, 156 Alt-0, 157-166
// Alt-F1 ... Alt-F10. Wherever a marker prints, in every mode, it sends code k without its
// leading and trailing blanks, then one blank.
#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "lib/prtline/code_file.h"

namespace prtline {

// Elements 1-20 hold the codes, each exactly kCodeLength characters; element 0 is unused.
using PrinterCodes = std::array<std::string, kCodeCount + 1>;

inline constexpr std::size_t kCodeLength = 40;

// A table of unused entries: 40 blanks each.
PrinterCodes blankPrinterCodes();

// Fills codes from the control-code file dosName: every entry first 40 blanks, then the codes
// the file gives, cut or padded to 40. A file that does not exist leaves all blank and
// returns false; no messages.
bool loadPrinterCodes(const std::string& dosName, PrinterCodes& codes, Program program);

// What marker k sends: code k without blanks at either end, then one blank. An index outside
// 1-20 sends the blank only.
std::string markerText(const PrinterCodes& codes, int k);

// Appends a character of a line's text as it prints: a font marker as its markerText, every
// other character as it is.
void appendPrinted(std::string& out, char ch, const PrinterCodes& codes);

}  // namespace prtline
