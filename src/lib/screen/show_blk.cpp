// SHOWBLK: the window onto a form, a block of a character array shown at the text cursor.
#include <algorithm>
#include <string_view>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

void SHOWBLK(std::span<const std::string> rows, int rowLength, int rowCount, int firstColumn,
             int width, int attr) {
  platform::Video& video = platform::machine().video();
  const platform::Cursor at = video.cursor();
  const auto a = static_cast<std::uint8_t>(attr);
  const bool keepAttr = (attr & 0xFF) == kKeepAttr;
  const auto run = [&](int row, int col, std::string_view text, int count) {
    if (keepAttr) {
      video.putRunChars(row, col, text, count);
    } else {
      video.putRun(row, col, text, count, a);
    }
  };
  const std::size_t shown = std::min(rows.size(), static_cast<std::size_t>(std::max(rowCount, 0)));
  // Columns before the row's first show as blanks, and so does all beyond its length or text.
  const long long firstByte = static_cast<long long>(firstColumn) - 1;
  const int lead = firstByte < 0 ? static_cast<int>(std::min<long long>(-firstByte, std::max(width, 0)))
                                 : 0;
  const long long textColumn = static_cast<long long>(at.col) + lead;
  // Nothing lands beyond the screen's last row and column, so stop there.
  for (std::size_t r = 0; r < shown && at.row + static_cast<int>(r) <= platform::kScreenRows; ++r) {
    const std::string& source = rows[r];
    const int screenRow = at.row + static_cast<int>(r);
    if (lead > 0) run(screenRow, at.col, {}, lead);
    if (textColumn > platform::kScreenCols) continue;
    const long long from = firstByte + lead;
    const long long end = std::min<long long>(rowLength, static_cast<long long>(source.size()));
    std::string_view text;
    if (from >= 0 && from < end) {
      text = std::string_view(source).substr(static_cast<std::size_t>(from),
                                             static_cast<std::size_t>(end - from));
    }
    run(screenRow, static_cast<int>(textColumn), text, width - lead);
  }
}

}  // namespace screen
