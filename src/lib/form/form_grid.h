// The form text: 102 rows of exactly 200 one-byte cells of code page 437, blank-padded. A form
// uses lines 1..lines (at most 100) and columns 1..columns (at most 200); the two rows after
// the last possible line only ever hold blanks. The designer keeps two grids (the form and its
// undo copy); the list program reads forms into one for fill-out and printing.
//
// Each cell also keeps whether its character came from a name's field (the list program's
// merge): such a cell is a letter of text whatever its code, never a line, shade, font
// marker or fill-in field. Every other write makes the cells it writes the form's own again.
//
// Lines and columns count from 1. Every operation keeps each row exactly 200 cells wide: a
// text that is too long is cut at column 200, a short one padded with blanks. A line or
// column outside the grid reads as a blank and is never written.
#pragma once

#include <bitset>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace form {

inline constexpr int kGridRows = 102;
inline constexpr int kGridColumns = 200;
// The largest form.
inline constexpr int kMaxLines = 100;
inline constexpr int kMaxColumns = 200;

// For each cell of a line, by column - 1, whether it came from a name's field.
using NameCells = std::bitset<kGridColumns>;

class FormGrid {
 public:
  FormGrid();

  // Blanks all 102 rows (a new or loaded form starts this way).
  void clear();

  // The cell's character code; a blank outside the grid.
  unsigned char cell(int line, int column) const;
  // The row's 200 characters (200 blanks outside the grid).
  const std::string& row(int line) const;
  // Which cells of the row came from a name (none outside the grid).
  const NameCells& nameCells(int line) const;
  bool fromName(int line, int column) const;
  // Marks the cells given as having come from a name; the others keep their marks.
  void markFromName(int line, const NameCells& cells);

  // The row without its trailing blanks, as it is saved, printed and previewed.
  std::string trimmedRow(int line) const;
  // The last of lines 1..lines that holds more than blanks (0 for a blank form): where
  // printing a form stops.
  int lastTextLine(int lines) const;

  // Writes text cell for cell from (line, column) on, never shifting the rest of the row;
  // what would pass column 200 is cut.
  void replace(int line, int column, std::string_view text);
  void setCell(int line, int column, unsigned char code);
  // Makes the row text, padded with blanks or cut to 200 cells.
  void assignRow(int line, std::string_view text);

  // The cells from column to 200 move one place right (column 200's character is lost) and
  // a blank takes the cell at column.
  void insertBlank(int line, int column);
  // The cells from column + 1 to 200 move one place left and a blank enters column 200.
  void deleteCell(int line, int column);

  // Rows 1..lines of other, copied over this grid's rows 1..lines (the undo copy and back).
  void copyLines(const FormGrid& other, int lines);

  // The rows from line on (for the form view's SHOWBLK); empty outside the grid.
  std::span<const std::string> rowsFrom(int line) const;

 private:
  static bool inside(int line, int column);
  void clearMarks(int line, int column, std::size_t count);
  std::vector<std::string> rows_;
  std::vector<NameCells> fromName_;
};

}  // namespace form
