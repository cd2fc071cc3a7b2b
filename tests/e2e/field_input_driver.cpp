// A small program for the end-to-end test of the field editor in a real terminal: one masked
// field, left with Enter, Esc or an exit key; the results go to the file named by argv[1].
#include <cstdio>
#include <string>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/curses/run_program.h"
#include "platform/machine.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  const std::string out = argv[1];
  return platform::runOnTerminal([&](platform::Machine& m, platform::CursesTerminal&) {
    m.video().clear(0x17);
    screen::WRITEAT(8, 20, 0x1F, "Phone:");
    m.video().cursor() = platform::Cursor{8, 27, true, platform::CursorShape::Underline};
    std::string value;
    std::string allowed = "0123456789";
    std::string exitKeys = "HP";  // Up, Down
    std::string mask = "(|||) |||-||||";
    int length = 0;
    int key = 0;
    int colour = 0x70;
    minput::FLDINPUT(value, allowed, exitKeys, mask, length, key, colour);
    if (FILE* f = std::fopen(out.c_str(), "w")) {
      std::fprintf(f, "value=%s key=%d exit=%d\n", value.c_str(), key,
                   exitKeys.empty() ? -1 : static_cast<unsigned char>(exitKeys[0]));
      std::fclose(f);
    }
    return 0;
  });
}
