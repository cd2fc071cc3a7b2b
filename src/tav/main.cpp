// The list program's entry point: a command-line command picked by the first argument, the
// information options, then the list program on the terminal.
#include <cstdio>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/command_line.h"
#include "platform/curses/run_program.h"
#include "tav/commands/command_lines.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list_program.h"

namespace {

// A first argument that names a command hands the whole command line to that command, whose result
// becomes the exit status. Otherwise the information options are answered, then the screen may be
// refused, and only after both does the list program run on the terminal. The texts below serve
// those two checks.
constexpr const char* kUsage =
    "[LIST] [/M]          the list program on the terminal (default list Contacts)\n"
    "       tav --print FORM [LIST] [options]\n"
    "                         merge-print a form for a range of names, without the screen\n"
    "       tav --check [LIST]   check LIST.Dat and LIST.IDX without changing them\n"
    "       tav --printer [DEST] where printing goes and whether it is ready\n"
    "       tav --import FILE [LIST]  add the names of a CSV or vCard file\n"
    "       tav --export FILE [LIST]  write the names as CSV or vCard\n"
    "       tav --sync [URL] [LIST]   the list and a CardDAV address book in step\n"
    "       tav COMMAND --help   the options of a command";

constexpr const char* kCommandStatuses =
    "  --print     0 printed, 1 nothing matched or bad arguments, 2 the form or the list\n"
    "              could not be read, 3 the destination failed or the list in use\n"
    "  --check     0 sound, 1 problems found, 2 a file could not be read, 3 the list in use\n"
    "  --printer   0 ready, 1 not ready\n"
    "  --import    0 done, 1 refused (bad arguments or header, capacity, a damaged list),\n"
    "              2 unreadable, 3 the list in use\n"
    "  --export    0 done, 1 refused (bad arguments, an old-format or damaged list),\n"
    "              2 unreadable, 3 the list in use\n"
    "  --sync      0 in step, 1 conflicts or refused, 2 a server, network or file error,\n"
    "              3 the list in use\n"
    "  (the list in use: another program holds it for more than 10 s)";

constexpr const char* kShortUsage = "tav [LIST] [/M] | tav --print FORM [LIST] [options] | ...";

}  // namespace

int main(int argc, char** argv) {
  // Empty without an argument, which matches no command. Being a std::string it compares by
  // content, where two char pointers would compare addresses.
  const std::string first = argc >= 2 ? argv[1] : "";
  // Only the first argument picks a command, so one given after a list name is not seen here. Each
  // command gets argv whole, with its own name still at argv[1].
  if (first == "--print") return tav::printCommand(argc, argv);
  if (first == "--check") return tav::checkCommand(argc, argv);
  if (first == "--printer") return platform::printerCommand("tav", argc, argv);
  if (first == "--import") return tav::importCommand(argc, argv);
  if (first == "--export") return tav::exportCommand(argc, argv);
  if (first == "--sync") return tav::syncCommand(argc, argv);

  const platform::ProgramInfo info{"tav", "Zor Form Master: a name list that merge-prints forms",
                                   kUsage, kCommandStatuses};
  int status = 0;
  // Asked before the screen check, so that these options are answered even where the screen would
  // be refused.
  if (platform::answerInfoOptions(info, argc, argv, status)) return status;
  // What counts is that a value is present, not which: a refusal with status 0 would still end the
  // program here.
  if (const std::optional<int> refused =
          platform::screenRefusal("tav", argc, argv, kShortUsage, "tav --print")) {
    return *refused;
  }
  // Leaves out argv[0]: for "tav Contacts /M" the list program gets {"Contacts", "/M"}.
  const std::vector<std::string> args(argv + 1, argv + argc);
  std::string endMessage;
  // endMessage is filled by reference from inside the run, so it has to live outside the lambda to
  // be printed afterwards.
  status = platform::runOnTerminal([&](platform::Machine&, platform::CursesTerminal&) {
    return tav::runListProgram(args, endMessage);
  });
  // Shown once the terminal is the shell's again, so that it stays readable.
  if (!endMessage.empty()) std::printf("%s\n", endMessage.c_str());
  return status;
}
