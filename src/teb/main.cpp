// The designer's entry point: a command-line command picked by the first argument, the
// information options, then the designer on the terminal.
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/curses/run_program.h"
#include "teb/command_lines.h"
#include "teb/designer.h"

namespace {

constexpr const char* kUsage =
    "[/M]                 the designer on the terminal\n"
    "       teb --print FORM [--mode L|O|T] [--landscape] [--to DEST]\n"
    "                         print a form as F5 does, without the screen\n"
    "       teb --printer [DEST] where printing goes and whether it is ready\n"
    "       teb COMMAND --help   the options of a command";

constexpr const char* kCommandStatuses =
    "  --print     0 printed, 1 bad arguments, 2 the form could not be read, 3 the\n"
    "              destination failed\n"
    "  --printer   0 ready, 1 not ready";

// The one-line form of kUsage, given to the screen check; a new command has to be added to both.
constexpr const char* kShortUsage = "teb [/M] | teb --print FORM [options] | teb --printer [DEST]";

}  // namespace

int main(int argc, char** argv) {
  const std::string first = argc >= 2 ? argv[1] : "";
  // The two commands are picked out before the information options, so that "teb --print --help"
  // reaches printCommand with its arguments whole. They also return before anything is asked about
  // the screen.
  if (first == "--print") return teb::printCommand(argc, argv);
  if (first == "--printer") return platform::printerCommand("teb", argc, argv);

  const platform::ProgramInfo info{"teb", "Zor Form Design: draws printable forms", kUsage,
                                   kCommandStatuses};
  int status = 0;
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  // A value here is the exit status of a refusal, and the terminal is then never started.
  if (const std::optional<int> refused =
          platform::screenRefusal("teb", argc, argv, kShortUsage, "teb --print")) {
    return *refused;
  }
  // The program's own name is left out: "teb /M" gives the one element "/M".
  const std::vector<std::string> args(argv + 1, argv + argc);
  // The callback holds args by reference, so it must run before main returns. Its result is the
  // designer's status.
  return platform::runOnTerminal(
      [&args](platform::Machine&, platform::CursesTerminal&) { return teb::runDesigner(args); });
}
