// The mode answer and the meta mode's bytes.
#include "platform/terminal_modes.h"

#include <algorithm>

namespace platform {

// Tries each "ESC [ ?" in turn, so other replies are passed over. ESC [ ? 1036 ; 2 $ y at offset 0
// gives begin 0, end 11, mode 1036, value 2.
std::optional<ModeReport> findModeReport(std::string_view bytes) {
  for (std::size_t at = bytes.find("\x1b[?"); at != std::string_view::npos;
       at = bytes.find("\x1b[?", at + 1)) {
    int numbers[2] = {0, 0};
    int index = 0;
    bool digits = false;
    std::size_t i = at + 3;
    for (; i < bytes.size(); ++i) {
      const char ch = bytes[i];
      if (ch >= '0' && ch <= '9') {
        // The cap keeps a long run of digits from overflowing int.
        numbers[index] = std::min(numbers[index] * 10 + (ch - '0'), 99999);
        digits = true;
      } else if (ch == ';' && index == 0 && digits) {
        index = 1;
        digits = false;
      } else if (ch == '$' && index == 1 && digits) {
        if (i + 1 == bytes.size()) return std::nullopt;  // the answer is still arriving
        if (bytes[i + 1] == 'y') return ModeReport{at, i + 2, numbers[0], numbers[1]};
        break;
      } else {
        break;
      }
    }
    // The bytes ended inside a possible answer, so nothing is reported until more arrive.
    if (i == bytes.size()) return std::nullopt;
  }
  return std::nullopt;
}

MetaModeBytes metaModeBytes(std::optional<int> answeredValue) {
  // Value 1 was already set, so the end sets it again; value 2 ends with a reset.
  if (answeredValue == 1) return {"\x1b[?1036h", "\x1b[?1036h"};
  if (answeredValue == 2) return {"\x1b[?1036h", "\x1b[?1036l"};
  return {};
}

}  // namespace platform
