// The list program's entry point: the information options, the read-only list check, then
// the list program on the terminal.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "platform/curses/run_program.h"
#include "tav/interchange_commands.h"
#include "tav/list_check.h"
#include "tav/list_program.h"

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--import") == 0) return tav::importCommand(argc, argv);
  if (argc >= 2 && std::strcmp(argv[1], "--export") == 0) return tav::exportCommand(argc, argv);
  const platform::ProgramInfo info{"tav", "Zor Form Master: a name list that merge-prints forms",
                                   "[LIST] [/M]\n       tav --check [LIST]  check LIST.Dat and "
                                   "LIST.IDX without changing them\n"
                                   "       tav --import FILE [LIST]  add the names of a CSV or "
                                   "vCard file (--import --help)\n"
                                   "       tav --export FILE [LIST]  write the names as CSV or "
                                   "vCard (--export --help)"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  if (argc >= 2 && std::strcmp(argv[1], "--check") == 0) {
    return tav::checkList(argc >= 3 ? argv[2] : "", std::cout);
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
