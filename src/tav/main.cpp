// The list program's entry point.
#include "platform/curses/key_viewer.h"
#include "platform/curses/run_program.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"tav", "Zor Form Master: a name list that merge-prints forms",
                                   "[LIST] [/M]"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  // Until the list program's menu arrives, the program shows that the machine works.
  return platform::runOnTerminal([](platform::Machine& m, platform::CursesTerminal& t) {
    platform::runKeyViewer(m, t, "Zor Form Master  (TAV    V 2.0)");
    return 0;
  });
}
