// SHOWBLK: the window onto a form, a block of a character array shown at the text cursor.
#include <algorithm>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

void SHOWBLK(std::span<const std::string> rows, int rowLength, int rowCount, int firstColumn,
             int width, int attr) {
  platform::Video& video = platform::machine().video();
  const platform::Cursor at = video.cursor();
  const auto a = static_cast<std::uint8_t>(attr);
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(std::max(rowCount, 0)));
  // Nothing lands beyond the screen's last row and column, so stop there.
  for (std::size_t r = 0; r < shown && at.row + static_cast<int>(r) <= platform::kScreenRows; ++r) {
    const std::string& source = rows[r];
    const int screenRow = at.row + static_cast<int>(r);
    for (int i = 0; i < width && at.col + i <= platform::kScreenCols; ++i) {
      const long long c = static_cast<long long>(firstColumn) - 1 + i;
      const bool inRow = c >= 0 && c < rowLength && c < static_cast<long long>(source.size());
      const auto ch = inRow ? static_cast<std::uint8_t>(source[static_cast<std::size_t>(c)])
                            : std::uint8_t{' '};
      if ((attr & 0xFF) == kKeepAttr) {
        video.putChar(screenRow, at.col + i, ch);
      } else {
        video.put(screenRow, at.col + i, {ch, a});
      }
    }
  }
}

}  // namespace screen
