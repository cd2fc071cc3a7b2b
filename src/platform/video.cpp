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

void Video::moveCells(int top, int bottom, int rows, int cols) {
  top = std::max(top, 1);
  bottom = std::min(bottom, kScreenRows);
  const int height = bottom - top + 1;
  if (height <= 0 || rows >= height || -rows >= height || cols >= kScreenCols ||
      -cols >= kScreenCols) {
    return;
  }
  const std::array<Cell, kScreenRows * kScreenCols> before = cells_;
  for (int row = top; row <= bottom; ++row) {
    const int from = row + rows;
    if (from < top || from > bottom) continue;
    const int width = kScreenCols - std::abs(cols);
    const int to = cols >= 0 ? 1 : 1 - cols;
    const int src = cols >= 0 ? 1 + cols : 1;
    std::memcpy(&cells_[static_cast<std::size_t>(index(row, to))],
                &before[static_cast<std::size_t>(index(from, src))],
                sizeof(Cell) * static_cast<std::size_t>(width));
  }
}

}  // namespace platform
