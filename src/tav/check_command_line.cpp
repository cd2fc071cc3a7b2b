// "tav --check [LIST]": the list and its index read and checked, nothing changed.
#include <CLI/CLI.hpp>

#include <iostream>

#include "platform/command_line.h"
#include "tav/command_lines.h"
#include "tav/list_check.h"

namespace tav {

int checkCommand(int argc, char** argv) {
  CLI::App app{"Checks LIST.Dat and LIST.IDX without changing them: one line per problem, then "
               "a summary.\nExit status: 0 sound, 1 problems found, 2 a file could not be read.",
               "tav --check"};
  // Stays empty when LIST is left out; the default is not filled in here.
  std::string list;
  app.add_option("LIST", list, "the list (default Contacts)");
  try {
    // Shifted by one so that --check stands in the program name's place, which CLI11 skips: "tav
    // --check Foo" leaves only Foo to parse.
    app.parse(argc - 1, argv + 1);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it must be caught first or --help would end as a
    // usage error.
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    return platform::usageError("tav --check", e.what(), "tav --check [LIST]", std::cerr);
  }
  return checkList(list, std::cout);
}

}  // namespace tav
