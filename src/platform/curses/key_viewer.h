// The key viewer: shows, for every key pressed, the bytes the terminal sent and the DOS key
// code they decode to, so a missing Alt or Ctrl-F key can be traced to the terminal's
// settings. Esc twice in a row leaves it.
#pragma once

#include <string>

namespace platform {

class Machine;
class CursesTerminal;

void runKeyViewer(Machine& machine, CursesTerminal& terminal, const std::string& title);

}  // namespace platform
