// The designer's entry point.
#include "platform/curses/key_viewer.h"
#include "platform/curses/run_program.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"teb", "Zor Form Design: draws printable forms", "[/M]"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  // Until the designer's edit loop arrives, the program shows that the machine works.
  return platform::runOnTerminal([](platform::Machine& m, platform::CursesTerminal& t) {
    platform::runKeyViewer(m, t, "Zor Form Design  (TEB    V 2.0)");
    return 0;
  });
}
