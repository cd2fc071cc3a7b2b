// The list program's entry point: the information options, the read-only list check, then
// the list program on the terminal.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/curses/run_program.h"
#include "tav/list_check.h"
#include "tav/list_lock.h"
#include "tav/list_program.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"tav", "Zor Form Master: a name list that merge-prints forms",
                                   "[LIST] [/M]\n       tav --check [LIST]  check LIST.Dat and "
                                   "LIST.IDX without changing them"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    const std::string list = argc >= 3 ? argv[2] : "";
    const tav::ListCommandLock lock =
        tav::lockListForCommand(list, platform::LockKind::Shared, std::cerr);
    if (lock.status != 0) return lock.status;
    return tav::checkList(list, std::cout);
  }
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string endMessage;
  status = platform::runOnTerminal([&](platform::Machine&, platform::CursesTerminal&) {
    return tav::runListProgram(args, endMessage);
  });
  // Shown once the terminal is the shell's again, so that it stays readable.
  if (!endMessage.empty()) std::printf("%s\n", endMessage.c_str());
  return status;
}
