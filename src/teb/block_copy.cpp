// Copying and moving a block within the form text.
#include "teb/block_copy.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace teb {

bool copyBlockTo(form::FormGrid& grid, const FormExtent& form, const Block& block, int line,
                 int column, bool move) {
  if (line == block.top && column == block.left) return false;
  const int width = std::min(block.width(), form.columns - column + 1);
  if (width < 1) return false;
  const auto cells = static_cast<std::size_t>(width);
  const int shift = std::abs(block.left - column);
  const bool overlapsOnSameLines = line == block.top && shift < width;

  auto copyLine = [&](int to, int from) {
    // Taken out first: on the same lines the destination may overlap the source.
    const std::string source = grid.row(from).substr(static_cast<std::size_t>(block.left - 1), cells);
    grid.replace(to, column, source);
    if (!move) return;
    if (overlapsOnSameLines) {
      // Only the columns the block leaves behind: at its right end when it moved left, at its
      // left end when it moved right.
      const int first = column < block.left ? block.right - shift + 1 : block.left;
      grid.replace(from, first, std::string(static_cast<std::size_t>(shift), ' '));
    } else {
      grid.replace(from, block.left, std::string(cells, ' '));
    }
  };

  const int height = block.height();
  if (line < block.top) {
    for (int k = 0; k < height && line + k <= form.lines; ++k) copyLine(line + k, block.top + k);
    return true;
  }
  for (int k = height - 1; k >= 0; --k) {
    const int to = line + k;
    if (to < 1 || to > form.lines) return false;
    copyLine(to, block.top + k);
  }
  return true;
}

}  // namespace teb
