// The form text grid and the few operations every other part of the programs uses on it.
#include "lib/form/form_grid.h"

#include <algorithm>

namespace form {

namespace {
// One shared row, built on the first call, so row() can return a reference even for a line outside
// the grid.
const std::string& blankRow() {
  static const std::string blank(kGridColumns, ' ');
  return blank;
}

const NameCells& noNameCells() {
  static const NameCells none;
  return none;
}
}  // namespace

FormGrid::FormGrid() : rows_(kGridRows, blankRow()), fromName_(kGridRows) {}

void FormGrid::clear() {
  std::fill(rows_.begin(), rows_.end(), blankRow());
  std::fill(fromName_.begin(), fromName_.end(), NameCells());
}

const NameCells& FormGrid::nameCells(int line) const {
  return inside(line, 1) ? fromName_[line - 1] : noNameCells();
}

bool FormGrid::fromName(int line, int column) const {
  return inside(line, column) && fromName_[line - 1][static_cast<std::size_t>(column - 1)];
}

void FormGrid::markFromName(int line, const NameCells& cells) {
  if (inside(line, 1)) fromName_[line - 1] |= cells;
}

// Stops at the row's end but does not check line or column itself, so callers must test inside()
// first.
void FormGrid::clearMarks(int line, int column, std::size_t count) {
  NameCells& marks = fromName_[line - 1];
  for (std::size_t c = static_cast<std::size_t>(column - 1); c < marks.size() && count > 0;
       ++c, --count) {
    marks.reset(c);
  }
}

bool FormGrid::inside(int line, int column) {
  return line >= 1 && line <= kGridRows && column >= 1 && column <= kGridColumns;
}

unsigned char FormGrid::cell(int line, int column) const {
  if (!inside(line, column)) return ' ';
  return static_cast<unsigned char>(rows_[line - 1][column - 1]);
}

const std::string& FormGrid::row(int line) const {
  return inside(line, 1) ? rows_[line - 1] : blankRow();
}

std::string FormGrid::trimmedRow(int line) const {
  const std::string& r = row(line);
  return r.substr(0, r.find_last_not_of(' ') + 1);  // npos + 1 = 0: a blank row is ""
}

// Reads rows_ without inside(), so lines is capped at 100 here; zero or a negative count skips the
// loop and gives 0.
int FormGrid::lastTextLine(int lines) const {
  for (int line = std::min(lines, kMaxLines); line >= 1; --line) {
    if (rows_[static_cast<std::size_t>(line - 1)].find_first_not_of(' ') != std::string::npos) {
      return line;
    }
  }
  return 0;
}

void FormGrid::replace(int line, int column, std::string_view text) {
  if (!inside(line, column)) return;
  // At column 198 room is 3, so a five-character text fills columns 198-200 and loses its last
  // two. Replacing exactly as many characters as are written keeps the row 200 long.
  const std::size_t room = static_cast<std::size_t>(kGridColumns - column + 1);
  rows_[line - 1].replace(column - 1, std::min(room, text.size()), text.substr(0, room));
  clearMarks(line, column, std::min(room, text.size()));
}

void FormGrid::setCell(int line, int column, unsigned char code) {
  if (!inside(line, column)) return;
  rows_[line - 1][column - 1] = static_cast<char>(code);
  clearMarks(line, column, 1);
}

void FormGrid::assignRow(int line, std::string_view text) {
  if (!inside(line, 1)) return;
  std::string& r = rows_[line - 1];
  r.assign(text.substr(0, kGridColumns));
  r.resize(kGridColumns, ' ');
  // The padding overwrites the rest of the row too, so no mark may survive.
  fromName_[line - 1].reset();
}

void FormGrid::insertBlank(int line, int column) {
  if (!inside(line, column)) return;
  std::string& r = rows_[line - 1];
  r.insert(static_cast<std::size_t>(column - 1), 1, ' ');
  r.resize(kGridColumns);
  NameCells& marks = fromName_[line - 1];
  // The marks must move with their characters. With column 5 the mask covers bits 4 and up, so
  // kept holds bits 0-3; the others go down by 4 and back up by 5, one place right in all, leaving
  // bit 4 clear for the new blank. The mark of column 200 falls off the fixed-size set.
  const NameCells kept = marks & ~(NameCells().set() << static_cast<std::size_t>(column - 1));
  marks = kept | ((marks >> static_cast<std::size_t>(column - 1)) << static_cast<std::size_t>(column));
}

void FormGrid::deleteCell(int line, int column) {
  if (!inside(line, column)) return;
  std::string& r = rows_[line - 1];
  r.erase(static_cast<std::size_t>(column - 1), 1);
  r.push_back(' ');
  NameCells& marks = fromName_[line - 1];
  const NameCells kept = marks & ~(NameCells().set() << static_cast<std::size_t>(column - 1));
  // Shifting down by column drops the deleted cell's mark: with column 5, bit 5 goes to 0 and back
  // up to 4, and bit 199 ends clear for the new blank.
  marks = kept | ((marks >> static_cast<std::size_t>(column)) << static_cast<std::size_t>(column - 1));
}

void FormGrid::copyLines(const FormGrid& other, int lines) {
  // Held to 0-102 because copy_n would otherwise run past the rows.
  const int n = std::clamp(lines, 0, kGridRows);
  std::copy_n(other.rows_.begin(), n, rows_.begin());
  std::copy_n(other.fromName_.begin(), n, fromName_.begin());
}

// The span views the grid's own rows, so it must not outlive the grid.
std::span<const std::string> FormGrid::rowsFrom(int line) const {
  if (!inside(line, 1)) return {};
  return std::span<const std::string>(rows_).subspan(static_cast<std::size_t>(line - 1));
}

}  // namespace form
