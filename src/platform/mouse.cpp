// Mouse event names for the key scripts and the key viewer.
#include "platform/mouse.h"

#include <array>
#include <cstdlib>
#include <string_view>

namespace platform {

namespace {

// Turns mouse events into text such as "Right-Press@5,10" and back. Both directions use the same
// two tables, indexed by the enum values, so the order of each table must follow its enum.
constexpr std::array<std::string_view, 5> kActions = {"Press", "Release", "Drag", "WheelUp",
                                                      "WheelDown"};
constexpr std::array<std::string_view, 4> kButtons = {"", "Middle-", "Right-", "None-"};

// "12,34" with both numbers 1..9999.
bool cellFrom(std::string_view s, int& row, int& col) {
  const std::size_t comma = s.find(',');
  // Nine characters at most leave no part more than seven digits, so the sums below cannot
  // overflow an int.
  if (comma == std::string_view::npos || comma == 0 || comma + 1 >= s.size() || s.size() > 9) {
    return false;
  }
  int values[2] = {0, 0};
  std::string_view parts[2] = {s.substr(0, comma), s.substr(comma + 1)};
  for (int i = 0; i < 2; ++i) {
    for (char c : parts[i]) {
      if (c < '0' || c > '9') return false;
      values[i] = values[i] * 10 + (c - '0');
    }
    if (values[i] < 1) return false;
  }
  // Written only once both parts have passed, so a failure leaves the caller's values alone.
  row = values[0];
  col = values[1];
  return true;
}

}  // namespace

std::string mouseName(const MouseEvent& event) {
  std::string name(kButtons[static_cast<std::size_t>(event.button)]);
  // A wheel event has no button prefix, whatever its button field holds.
  if (event.wheel()) name.clear();
  name += kActions[static_cast<std::size_t>(event.action)];
  return name + "@" + std::to_string(event.row) + "," + std::to_string(event.col);
}

bool mouseFromName(const std::string& name, MouseEvent& event) {
  const std::size_t at = name.find('@');
  if (at == std::string::npos) return false;
  std::string_view head(name.data(), at);
  MouseEvent e;
  e.button = MouseButton::kLeft;
  // Starts at 1 because the left button's prefix is empty and would match every name.
  for (std::size_t b = 1; b < kButtons.size(); ++b) {
    if (head.starts_with(kButtons[b])) {
      e.button = static_cast<MouseButton>(b);
      head.remove_prefix(kButtons[b].size());
      break;
    }
  }
  bool found = false;
  for (std::size_t a = 0; a < kActions.size(); ++a) {
    if (head == kActions[a]) {
      e.action = static_cast<MouseAction>(a);
      found = true;
    }
  }
  if (!found || !cellFrom(std::string_view(name).substr(at + 1), e.row, e.col)) return false;
  if (e.wheel()) e.button = MouseButton::kNone;
  // The caller's event is replaced only here, after the whole name has been accepted.
  event = e;
  return true;
}

}  // namespace platform
