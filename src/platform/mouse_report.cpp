// The SGR mouse report parser.
#include "platform/mouse_report.h"

#include <algorithm>

namespace platform {

namespace {

// "b;x;y" as three numbers; false for anything else.
bool numbersOf(std::string_view body, int (&numbers)[3]) {
  int index = 0;
  bool digits = false;
  for (const char c : body) {
    if (c >= '0' && c <= '9') {
      numbers[index] = std::min(numbers[index] * 10 + (c - '0'), 99999);
      digits = true;
    } else if (c == ';' && digits && index < 2) {
      ++index;
      digits = false;
    } else {
      return false;
    }
  }
  return digits && index == 2;
}

std::optional<MouseEvent> eventOf(const int (&numbers)[3], bool release) {
  const int b = numbers[0];
  if (numbers[1] < 1 || numbers[2] < 1) return std::nullopt;
  MouseEvent e;
  e.col = numbers[1];
  e.row = numbers[2];
  const int button = b & 3;
  if ((b & 64) != 0) {
    if (button > 1 || release) return std::nullopt;  // sideways wheels: nothing on a PC
    e.action = button == 0 ? MouseAction::kWheelUp : MouseAction::kWheelDown;
    e.button = MouseButton::kNone;
    return e;
  }
  e.button = static_cast<MouseButton>(button);
  e.action = release ? MouseAction::kRelease : (b & 32) != 0 ? MouseAction::kDrag : MouseAction::kPress;
  // Motion with no button down comes only in the any-motion mode, which is never asked for.
  if (e.button == MouseButton::kNone && e.action != MouseAction::kRelease) return std::nullopt;
  return e;
}

}  // namespace

// Like any CSI sequence, the report runs over parameter and intermediate bytes to its final
// byte: one that does not keep to "b;x;y M/m" is swallowed whole; a byte outside the grammar
// breaks it off and is decoded afresh.
MouseReport parseMouseReport(std::string_view s) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c >= 0x20 && c <= 0x3F) continue;
    if (c < 0x40 || c > 0x7E) return MouseReport{MouseReport::Status::kBroken, i, std::nullopt};
    MouseReport done{MouseReport::Status::kDone, i + 1, std::nullopt};
    int numbers[3] = {0, 0, 0};
    if ((c == 'M' || c == 'm') && numbersOf(s.substr(0, i), numbers)) {
      done.event = eventOf(numbers, c == 'm');
    }
    return done;
  }
  return MouseReport{};
}

}  // namespace platform
