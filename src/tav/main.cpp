// The list program's entry point.
#include <cstring>
#include <iostream>

#include "platform/curses/key_viewer.h"
#include "platform/curses/run_program.h"
#include "tav/list_check.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"tav", "Zor Form Master: a name list that merge-prints forms",
                                   "[LIST] [/M]\n       tav --check [LIST]  check LIST.Dat and "
                                   "LIST.IDX without changing them"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    return tav::checkList(argc >= 3 ? argv[2] : "", std::cout);
  }
  // Until the list program's menu arrives, the program shows that the machine works.
  return platform::runOnTerminal([](platform::Machine& m, platform::CursesTerminal& t) {
    platform::runKeyViewer(m, t, "Zor Form Master  (TAV    V 2.0)");
    return 0;
  });
}
