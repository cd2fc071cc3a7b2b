// The printer control-code file ZRK.CFG: its format and the reading of its entries, shared by
// the loading of the code table and the designer's F7 list.
//
// A text file of lines ended by CR LF (a lone LF or a final line without an end serve too; a
// DOS end-of-file byte 26 ends the file), read from the current drive and directory:
//
//   LINES        CONTENT
//   1-20         header: free text for the person who edits the file, never interpreted.
//                The list program stops skipping right after an empty header line.
//   21 ...       entry lines, one per font marker in marker order (Alt-1 ... Alt-0, then
//                Alt-F1 ... Alt-F10): code "," description
//   after them   at least one more line, by custom a line holding only a comma
//
// An entry line holds two items separated by a comma, read as a comma-separated input line:
// leading blanks of an item are skipped; an item that starts with a double quote runs to the
// closing quote (commas included; anything between that quote and the next comma is
// dropped); an unquoted item ends at the next comma or at the end of the line.
//
//   ITEM  MEANING                                          LENGTH USED
//   1     the printer code, control characters as         40 kept in the table, 30 shown by
//         themselves (ESC above all)                      F7; blanks at either end never sent
//   2     what the code does, for F7                      34 shown
//
// The entries stop at the first empty code, at the 20th entry, and at the file's end: an
// entry line that is the last line of the file is not used (hence the closing line).
//
// Only the first kMaxLine characters of a line are kept; the rest of an overlong line is
// skipped, so a damaged or binary file costs no more memory than a good one.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "lib/prtline/program.h"

namespace prtline {

// The file the programs read, in the current directory.
inline constexpr const char* kCodeFileName = "ZRK.CFG";
// Header lines skipped before the entries.
inline constexpr int kHeaderLines = 20;
// The number of font markers and therefore of entries read.
inline constexpr int kCodeCount = 20;
// The characters of a line that are kept, as a comma-separated input line holds.
inline constexpr std::size_t kMaxLine = 255;

struct CodeEntry {
  std::string code;         // as written, quotes removed
  std::string description;  // as written, quotes removed
};

// The two items of one entry line.
CodeEntry parseEntryLine(const std::string& line);

// Reads the entries of an existing control-code file by the rules above (the header rule of
// program). Opening and reading go through the machine's error trap.
std::vector<CodeEntry> readCodeFile(const std::string& dosName, Program program);

}  // namespace prtline
