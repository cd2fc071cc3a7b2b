// The mouse as the programs see it: a button pressed, released or dragged over a screen cell,
// or the wheel turned, in the screen's own rows and columns (1..25, 1..80). The terminal's
// mouse reports are read by the key decoder beside the keys (key_decoder.h); the machine hands
// them on only to the readers that ask for them (mouse_reader.h).
#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/key.h"

namespace platform {

enum class MouseAction : std::uint8_t { kPress, kRelease, kDrag, kWheelUp, kWheelDown };
enum class MouseButton : std::uint8_t { kLeft, kMiddle, kRight, kNone };

struct MouseEvent {
  MouseAction action = MouseAction::kPress;
  MouseButton button = MouseButton::kLeft;
  int row = 1;  // 1..25 on the PC's screen; a terminal larger than 80 x 25 may give more
  int col = 1;
  bool operator==(const MouseEvent&) const = default;

  bool leftPress() const { return action == MouseAction::kPress && button == MouseButton::kLeft; }
  bool leftDrag() const { return action == MouseAction::kDrag && button == MouseButton::kLeft; }
  bool wheel() const { return action == MouseAction::kWheelUp || action == MouseAction::kWheelDown; }
};

// What a terminal delivers: a key or a mouse event.
using InputEvent = std::variant<Key, MouseEvent>;

// The key-script name of an event: "Press@5,10", "Release@5,10", "Drag@6,12",
// "WheelUp@5,10", "WheelDown@5,10"; a button other than the left one as a prefix
// ("Right-Press@5,10"). Back again: false for a name that is none of these.
std::string mouseName(const MouseEvent& event);
bool mouseFromName(const std::string& name, MouseEvent& event);

}  // namespace platform
