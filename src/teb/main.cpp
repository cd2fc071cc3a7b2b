// The designer's entry point: the information options, then the designer on the terminal.
#include <string>
#include <vector>

#include "platform/curses/run_program.h"
#include "teb/designer.h"

int main(int argc, char** argv) {
  const platform::ProgramInfo info{"teb", "Zor Form Design: draws printable forms", "[/M]"};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  const std::vector<std::string> args(argv + 1, argv + argc);
  return platform::runOnTerminal(
      [&args](platform::Machine&, platform::CursesTerminal&) { return teb::runDesigner(args); });
}
