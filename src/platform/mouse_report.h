// xterm's SGR mouse report, the bytes after "ESC [ <": "b ; x ; y M" for a press or a drag,
// "b ; x ; y m" for a release. b holds the button in its low two bits (0 left, 1 middle,
// 2 right, 3 none), 4 Shift, 8 Meta, 16 Ctrl, 32 motion, 64 the wheel (button 0 up, 1 down);
// x and y count from 1. A pure parser: fed the bytes held, it says whether more must come.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "platform/mouse.h"

namespace platform {

struct MouseReport {
  enum class Status { kNeedMore, kDone, kBroken } status = Status::kNeedMore;
  std::size_t used = 0;               // bytes of s taken (kDone, kBroken)
  std::optional<MouseEvent> event;    // kDone: nothing for a report the PC has no use for
};

// s starts just after "ESC [ <".
MouseReport parseMouseReport(std::string_view s);

}  // namespace platform
