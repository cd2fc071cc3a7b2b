// The terminal modes the curses terminal sets at start and puts back at every exit: Alt sent
// as ESC (xterm's meta-sends-escape, private mode 1036) and the mouse reports (button-event
// tracking 1002 with the SGR report format 1006).
//
// A terminal that sends Alt as 8-bit meta (xterm's default) gives Alt-B as the byte 0xE2, or
// in a UTF-8 locale as "â": no Alt command would ever arrive. So the start asks the terminal
// how mode 1036 stands (DECRQM), followed by the device-attributes request every terminal
// answers: an answer to the first before the answer to the second says the terminal knows the
// mode; the second alone says it does not, without waiting out the time limit. Where the
// terminal knows it, the mode is set and the answered value put back at the end, so the user's
// terminal is left as it was.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr int kMetaSendsEscapeMode = 1036;
// DECRQM for mode 1036, then the primary device attributes request.
inline constexpr std::string_view kMetaModeQuery = "\x1b[?1036$p\x1b[c";

// DECRQM's answer "ESC [ ? mode ; value $ y": 0 not known, 1 set, 2 reset, 3 set for good,
// 4 reset for good.
struct ModeReport {
  std::size_t begin = 0;  // where the answer starts in the bytes
  std::size_t end = 0;    // one past its final "y"
  int mode = 0;
  int value = 0;
  bool operator==(const ModeReport&) const = default;
};
// The first complete mode answer in bytes; nothing when there is none (yet).
std::optional<ModeReport> findModeReport(std::string_view bytes);

// What the start sends and the end sends back for the meta mode, from the terminal's answer
// (none: it did not answer). A mode the terminal cannot change (3, 4) or does not know (0) is
// left alone.
struct MetaModeBytes {
  std::string atStart;
  std::string atEnd;
};
MetaModeBytes metaModeBytes(std::optional<int> answeredValue);

// The mouse reports: button presses, releases, motion while a button is down and the wheel,
// in the SGR format (no limit of 223 columns, releases tell their button).
inline constexpr std::string_view kMouseOn = "\x1b[?1002h\x1b[?1006h";
inline constexpr std::string_view kMouseOff = "\x1b[?1006l\x1b[?1002l";

}  // namespace platform
