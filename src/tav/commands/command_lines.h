// The list program's command-line commands, one file each, each with its own parser; main()
// only picks one by the first argument. None starts the screen.
//
//   --print   print_command_line.cpp   a form merge-printed for a range of names
//   --check   check_command_line.cpp   the list and its index checked without changing them
//   --sync    sync/sync_command.cpp      the list and a CardDAV address book in step
//   (--import and --export come with the interchange work, as tav::importCommand and
//   tav::exportCommand of the same shape; --printer is platform::printerCommand)
#pragma once

#include <iosfwd>

namespace tav {

// argv[1] is the command's own name ("--print"); the exit status is returned.
int printCommand(int argc, char** argv);
int printCommand(int argc, char** argv, std::ostream& out, std::ostream& err);
int checkCommand(int argc, char** argv);
int syncCommand(int argc, char** argv);

}  // namespace tav
