// The form file (name + ".ZRK"): written by the designer, read by the designer and by the
// list program. It reads as plain text: its lines are the form's lines. A form saved with its
// formulas has a header and the formula records in front of the text, all 48 bytes long
// (records 1..n + 1 of a file of 48-byte records).
//
// With formulas (integers little-endian; a position counts bytes from 1):
//
//   OFFSET      SIZE    FIELD            CONTENT
//   0           10      identification   "Zor Form" and two blanks
//   10          1       formula flag     "M"
//   11          2       lines            signed 16-bit, the form's lines (1-100)
//   13          2       columns          signed 16-bit, the form's columns (1-200)
//   15          2       formula count    signed 16-bit, n (1-100)
//   17          4       text position    signed 32-bit, n x 48 + 49: the first text byte
//   21          27      filler           blanks
//   48          48 x n  formula records  record k (1..n) at 48 x k (layout in formula.h)
//   48 x (n+1)  rest    text             the form's lines
//
// Without formulas: the text alone, from offset 0 (a form whose first line would read as the
// identification gets the header with a formula count of 0 and text position 49).
//
// Text: lines 1..lines of the form in order, each row without its trailing blanks, then
// carriage return and line feed. A blank line is an empty text line, so a form keeps its
// number of lines. Cells are stored as their code page 437 codes.
//
// Reading: a file whose first 10 bytes, trailing blanks removed, are not "Zor Form" is plain
// text (any editor's file). Lines end at a line feed (a carriage return before it is dropped);
// a last line without an end is a line too, and a byte 26 ends the file. At most 100 lines
// are read and a line keeps its first 200 characters. Every byte is bounds-checked: a header
// that is cut short or whose text position lies outside the file refuses the file with a
// message; a formula count above 100 or below 0, records missing before the text and
// impossible sizes are passed over (noted) and the rest loads.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/form/form_grid.h"
#include "lib/form/formula.h"

namespace form {

inline constexpr std::size_t kFormRecordSize = 48;
inline constexpr std::string_view kFormIdentification = "Zor Form";

// The refusals.
inline constexpr std::string_view kHeaderCutShort = "Damaged form file: header cut short";
inline constexpr std::string_view kBadTextPosition = "Damaged form file: bad text position";

// The two programs read the same file in stated different ways:
//   - Designer: columns 80 without a header, else the header's; the header's lines are not
//     used; the first min(n, 100) formula records; the number of lines is the lines read, at
//     least 1.
//   - ListProgram: columns 0 without a header (so the width is the longest line), else the
//     header's; lines 100 without a header, else the header's, and at most lines + 2 text
//     lines are read; the formula records stop at the first whose result line is outside
//     1..lines; the number of lines is the lines read (0 for a file without text).
// Both raise the columns to the length of any longer line read (at most 200).
enum class FormReader { Designer, ListProgram };

struct LoadedForm {
  std::string refused;  // why the file was not loaded, "" when it was
  // The file holds no byte at all: the form is blank and the caller beeps (the designer
  // keeps its number of lines: lines is 0 then).
  bool empty = false;
  bool hasHeader = false;
  int lines = 0;
  int columns = 0;
  std::vector<std::string> rows;   // rows[i] is form line i + 1, at most 200 characters
  std::vector<Formula> formulas;   // records 1..n of the table
  std::vector<std::string> notes;  // the damage that was passed over

  bool loaded() const { return refused.empty(); }
};

// The file's bytes: the header and the formula records when formulas are given, then the
// text of lines 1..lines (at most 100 lines and 100 formulas are written). A form without
// formulas whose first line begins with the identification and two blanks gets a header
// with no formulas, since its plain text would read back as a header.
// alwaysHeader writes the header also for a form without formulas, so that the file keeps
// the form's columns (the designer's recovery file needs that).
std::string formFileBytes(const FormGrid& text, int lines, int columns,
                          std::span<const Formula> formulas, bool alwaysHeader = false);

// Saves the form: the bytes go to a new file beside the old one, which is replaced only
// when the new one is complete, so a failure never loses the old file. Disk errors go
// through the machine's error trap, whose "continue" starts the save again.
void writeFormFile(const std::string& dosName, const FormGrid& text, int lines, int columns,
                   std::span<const Formula> formulas);

// Reads a form from bytes in memory.
LoadedForm parseFormFile(std::span<const std::uint8_t> bytes, FormReader reader);

// Reads a form file (which must exist) through the machine's error trap. Only as much of
// the file is read as the form needs.
LoadedForm readFormFile(const std::string& dosName, FormReader reader);

// The loaded rows into a grid, which is blanked first.
void copyRowsInto(const LoadedForm& form, FormGrid& text);

}  // namespace form
