// The designer's command-line commands, each with its own parser; main() only picks one by
// the first argument. None starts the screen.
//
//   --print   print_command_line.cpp   the form printed as F5 prints it
//   (--printer is platform::printerCommand)
#pragma once

#include <iosfwd>

namespace teb {

// argv[1] is the command's own name ("--print"); the exit status is returned.
int printCommand(int argc, char** argv);
int printCommand(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace teb
