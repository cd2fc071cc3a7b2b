// "--printer": what LPT1 is and whether it takes a job, without the screen.
#include <algorithm>
#include <cstring>
#include <iostream>

#include "platform/command_line.h"
#include "platform/command_parse.h"
#include "platform/machine.h"
#include "platform/printer_report.h"

namespace platform {

// Checks arguments for programs with a screen and carries out the printer report, which needs
// none. Results are exit statuses: usageError prints the problem and gives 2, and screenRefusal
// passes that on or returns nothing when the screen may start. printerCommand parses its own
// arguments and leaves the verdict to reportPrinter.
int usageError(const std::string& program, const std::string& problem, const std::string& usage,
               std::ostream& err) {
  err << program << ": " << problem << "\nUsage: " << usage << "\nRun \"" << program
      << " --help\" for the commands and settings.\n";
  return 2;
}

std::string unknownOption(int argc, char** argv, const std::vector<std::string>& known) {
  for (int i = 1; i < argc; ++i) {
    // A lone "-" counts as an option too; an empty argument does not, its first character being
    // the terminator.
    if (argv[i][0] == '-' && std::find(known.begin(), known.end(), argv[i]) == known.end()) {
      return argv[i];
    }
  }
  return "";
}

std::optional<int> screenRefusal(const std::string& program, int argc, char** argv,
                                 const std::string& usage, const std::string& printCommand) {
  // With no known options, any argument that begins with a dash is refused. This comes before the
  // terminal test, so a mistyped option is reported even where no screen could start.
  const std::string unknown = unknownOption(argc, argv, {});
  if (!unknown.empty()) return usageError(program, "unknown option " + unknown, usage, std::cerr);
  if (!screenCanStart()) {
    return usageError(program,
                      "the screen needs a terminal on standard input and output (for printing "
                      "without one: " + printCommand + ")",
                      usage, std::cerr);
  }
  return std::nullopt;
}

int printerCommand(const std::string& program, int argc, char** argv) {
  CLI::App app{"Reports where printing goes (LPT1): the destination, its kind and whether it "
               "is ready. Exit status: 0 ready, 1 not ready, 2 bad arguments.",
               program + " --printer"};
  // Read before parsing, so the environment's destination stands when DEST is not given.
  std::string destination = MachineSettings::fromEnvironment().printer;
  app.add_option("DEST", destination,
                 "the destination to report on, in the ZOR_PRINTER syntax (default: ZOR_PRINTER)");
  if (const std::optional<int> done =
          parseCommand(app, commandArguments(argc, argv), program + " --printer",
                       program + " --printer [DEST]", 2, std::cout, std::cerr)) {
    return *done;
  }
  return reportPrinter(destination, std::cout);
}

}  // namespace platform
