// WRITEAT: a text into consecutive cells of one row in one attribute.
#include <algorithm>
#include <climits>

#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

void WRITEAT(int row, int col, int attr, std::string_view text) {
  // A text longer than any row still ends at the row's end.
  const auto count = static_cast<int>(std::min<std::size_t>(text.size(), INT_MAX));
  platform::machine().video().putRun(row, col, text, count, static_cast<std::uint8_t>(attr));
}

}  // namespace screen
