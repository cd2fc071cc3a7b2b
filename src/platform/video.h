// The PC's text screen: 25 x 80 cells of a code page 437 byte and an attribute byte, plus the
// text cursor. Writes land here immediately; a terminal backend shows the whole grid when the
// program waits. Rows and columns count from 1, as everywhere in the programs.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace platform {

constexpr int kScreenRows = 25;
constexpr int kScreenCols = 80;

struct Cell {
  std::uint8_t ch = ' ';
  std::uint8_t attr = 7;
  bool operator==(const Cell&) const = default;
};

enum class CursorShape { Underline, Block };

struct Cursor {
  int row = 1;
  int col = 1;
  bool visible = true;
  CursorShape shape = CursorShape::Underline;
  bool operator==(const Cursor&) const = default;
};

class Video {
 public:
  Video() { clear(); }

  static bool inside(int row, int col) {
    return row >= 1 && row <= kScreenRows && col >= 1 && col <= kScreenCols;
  }

  // Cells outside the screen read as a blank and ignore writes: the callers keep within the
  // screen, and a slip must never reach memory beyond it.
  Cell at(int row, int col) const { return inside(row, col) ? cells_[index(row, col)] : Cell{}; }
  void put(int row, int col, Cell cell) {
    if (inside(row, col)) cells_[index(row, col)] = cell;
  }
  void putChar(int row, int col, std::uint8_t ch) {
    if (inside(row, col)) cells_[index(row, col)].ch = ch;
  }
  void putAttr(int row, int col, std::uint8_t attr) {
    if (inside(row, col)) cells_[index(row, col)].attr = attr;
  }
  void clear(std::uint8_t attr = 7) { cells_.fill(Cell{' ', attr}); }

  // A run of count cells of row from col on: the bytes of text, then blanks once the text
  // runs out, all in attr. What put would do for each cell in turn (cells outside the screen
  // left out), written a row at a time for the views that redraw whole rows on every key.
  void putRun(int row, int col, std::string_view text, int count, std::uint8_t attr);
  // The same run, each cell keeping its attribute.
  void putRunChars(int row, int col, std::string_view text, int count);

  // Scrolls rows top..bottom, columns left..right up by lines (0 blanks the whole rectangle),
  // filling vacated rows with blanks in attr: the BIOS scroll service.
  void scrollUp(int top, int left, int bottom, int right, int lines, std::uint8_t attr);

  // Moves the cells of rows top..bottom (whole rows) up by rows (down when negative) and left
  // by cols (right when negative), within those rows; the cells moved away from keep what
  // they held, for the caller to write. What a program does to scroll a window by hand.
  void moveCells(int top, int bottom, int rows, int cols);

  Cursor& cursor() { return cursor_; }
  const Cursor& cursor() const { return cursor_; }

  const std::array<Cell, kScreenRows * kScreenCols>& cells() const { return cells_; }

 private:
  static int index(int row, int col) { return (row - 1) * kScreenCols + (col - 1); }
  // The cells of the run that lie on the screen: [first, last) of cells_ and the run's
  // offset at first; false when none do.
  static bool clipRun(int row, int col, int count, int& first, int& last, std::size_t& skip);
  std::array<Cell, kScreenRows * kScreenCols> cells_{};
  Cursor cursor_{};
};

}  // namespace platform
