// "--printer": what LPT1 is and whether it takes a job, without the screen.
#include <CLI/CLI.hpp>

#include <cstring>
#include <iostream>

#include "platform/command_line.h"
#include "platform/machine.h"
#include "platform/printer_report_stub.h"

namespace platform {

int usageError(const std::string& program, const std::string& problem, const std::string& usage,
               std::ostream& err) {
  err << program << ": " << problem << "\nUsage: " << usage << "\nRun \"" << program
      << " --help\" for the commands and settings.\n";
  return 2;
}

std::string unknownOption(int argc, char** argv, const std::vector<std::string>& known) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i][0] != '-') continue;
    bool isKnown = false;
    for (const std::string& k : known) isKnown = isKnown || k == argv[i];
    if (!isKnown) return argv[i];
  }
  return "";
}

int printerCommand(const std::string& program, int argc, char** argv) {
  CLI::App app{"Reports where printing goes (LPT1): the destination, its kind and whether it "
               "is ready. Exit status: 0 ready, 1 not ready, 2 bad arguments.",
               program + " --printer"};
  std::string destination = MachineSettings::fromEnvironment().printer;
  app.add_option("DEST", destination,
                 "the destination to report on, in the ZOR_PRINTER syntax (default: ZOR_PRINTER)");
  try {
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return usageError(program + " --printer", e.what(), program + " --printer [DEST]", std::cerr);
  }
  return reportPrinter(destination, std::cout);
}

}  // namespace platform
