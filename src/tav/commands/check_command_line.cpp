// "tav --check [LIST]": the list and its index read and checked, nothing changed.
#include <iostream>

#include "platform/command_parse.h"
#include "tav/commands/command_lines.h"
#include "tav/list/list_check.h"
#include "tav/list/list_lock.h"

namespace tav {

// Passes the command line through three stages: the parser, a shared lock on the list, and
// checkList, whose result becomes the exit status. The first two can each end the command early
// with a status of their own.
int checkCommand(int argc, char** argv) {
  CLI::App app{"Checks LIST.Dat and LIST.IDX without changing them: one line per problem, then "
               "a summary.\nExit status: 0 sound, 1 problems found, 2 a file could not be read, 3 the list in use\n(another program holds it for longer than 10 s).",
               "tav --check"};
  std::string list;
  app.add_option("LIST", list, "the list (default Contacts)");
  if (const std::optional<int> done =
          platform::parseCommand(app, platform::commandArguments(argc, argv), "tav --check",
                                 "tav --check [LIST]", 2, std::cout, std::cerr)) {
    return *done;
  }
  const ListCommandLock lock = lockListForCommand(list, platform::LockKind::Shared, std::cerr);
  // The lock has to stay a named local, so that it lives until checkList has returned.
  if (lock.status != 0) return lock.status;
  return checkList(list, std::cout);
}

}  // namespace tav
