// WRITEAT: a text into consecutive cells of one row in one attribute.
#include "lib/screen/screen.h"
#include "platform/machine.h"

namespace screen {

void WRITEAT(int row, int col, int attr, const std::string& text) {
  platform::Video& video = platform::machine().video();
  const auto a = static_cast<std::uint8_t>(attr);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const long long c = static_cast<long long>(col) + static_cast<long long>(i);
    if (c > platform::kScreenCols) break;  // the rest of the text lies beyond the row
    video.put(row, static_cast<int>(c), {static_cast<std::uint8_t>(text[i]), a});
  }
}

}  // namespace screen
