// The BIOS-style scroll of a screen rectangle, and the move of a block of rows.
#include "platform/video.h"

#include <algorithm>
#include <cstring>

namespace platform {

void Video::scrollUp(int top, int left, int bottom, int right, int lines, std::uint8_t attr) {
  top = std::max(top, 1);
  left = std::max(left, 1);
  bottom = std::min(bottom, kScreenRows);
  right = std::min(right, kScreenCols);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  if (lines <= 0 || lines >= height) lines = height;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + lines;
    for (int col = left; col <= right; ++col) {
      put(row, col, from <= bottom ? at(from, col) : Cell{' ', attr});
    }
  }
}

bool Video::clipRun(int row, int col, int count, int& first, int& last, std::size_t& skip) {
  if (row < 1 || row > kScreenRows || count <= 0) return false;
  // In long long: a column far off either edge must not wrap round onto the screen.
  const long long from = std::max<long long>(col, 1);
  const long long to = std::min<long long>(static_cast<long long>(col) + count - 1, kScreenCols);
  if (from > to) return false;
  first = index(row, static_cast<int>(from));
  last = index(row, static_cast<int>(to)) + 1;
  skip = static_cast<std::size_t>(from - col);
  return true;
}

void Video::putRun(int row, int col, std::string_view text, int count, std::uint8_t attr) {
  int first = 0, last = 0;
  std::size_t skip = 0;
  if (!clipRun(row, col, count, first, last, skip)) return;
  Cell* cell = cells_.data() + first;
  Cell* const end = cells_.data() + last;
  if (skip < text.size()) {
    const std::size_t n = std::min(text.size() - skip, static_cast<std::size_t>(end - cell));
    for (std::size_t i = 0; i < n; ++i) {
      cell[i] = Cell{static_cast<std::uint8_t>(text[skip + i]), attr};
    }
    cell += n;
  }
  std::fill(cell, end, Cell{' ', attr});
}

void Video::putRunChars(int row, int col, std::string_view text, int count) {
  int first = 0, last = 0;
  std::size_t skip = 0;
  if (!clipRun(row, col, count, first, last, skip)) return;
  Cell* cell = cells_.data() + first;
  Cell* const end = cells_.data() + last;
  for (std::size_t i = skip; cell != end; ++cell, ++i) {
    cell->ch = i < text.size() ? static_cast<std::uint8_t>(text[i]) : std::uint8_t{' '};
  }
}

void Video::moveCells(int top, int bottom, int rows, int cols) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kScreenRows);
  const int height = bottom - top + 1;
  if (height <= 0 || rows >= height || -rows >= height || cols >= kScreenCols ||
      -cols >= kScreenCols) {
    return;
  }
  if (cols == 0) {  // whole rows lie one after another: one move
    const int from = rows >= 0 ? top + rows : top;
    const int to = rows >= 0 ? top : top - rows;
    std::memmove(&cells_[static_cast<std::size_t>(index(to, 1))],
                 &cells_[static_cast<std::size_t>(index(from, 1))],
                 sizeof(Cell) * static_cast<std::size_t>((height - std::abs(rows)) * kScreenCols));
    return;
  }
  // In place: moving up, each row takes from one below that is still to be moved, so the
  // rows go top to bottom; moving down, bottom to top. Within a row memmove copes with the
  // overlap of a sideways move.
  const int width = kScreenCols - std::abs(cols);
  const int to = cols >= 0 ? 1 : 1 - cols;
  const int src = cols >= 0 ? 1 + cols : 1;
  const int first = rows >= 0 ? top : bottom;
  const int step = rows >= 0 ? 1 : -1;
  for (int row = first; row >= top && row <= bottom; row += step) {
    const int from = row + rows;
    if (from < top || from > bottom) continue;
    std::memmove(&cells_[static_cast<std::size_t>(index(row, to))],
                 &cells_[static_cast<std::size_t>(index(from, src))],
                 sizeof(Cell) * static_cast<std::size_t>(width));
  }
}

}  // namespace platform
