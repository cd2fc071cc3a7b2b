// The BIOS-style scroll of a screen rectangle.
#include "platform/video.h"

#include <algorithm>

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

}  // namespace platform
