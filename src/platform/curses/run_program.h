// Runs a program on the user's terminal: the curses backend and the machine are set up, the
// program runs, and whatever way it ends (its own end, a trap's quit, a signal, an internal
// error) the terminal is given back before the exit status is returned.
#pragma once

#include <functional>
#include <string>

namespace platform {

class Machine;
class CursesTerminal;

struct ProgramInfo {
  std::string name;     // "teb"
  std::string title;    // one line: what the program is
  std::string usage;    // the arguments
  // The exit statuses of the program's commands, after the screen's own (which --help gives
  // the same for both programs).
  std::string commandStatuses;
};

// Answers --help and --version on standard output without touching the screen (returns
// true and sets status then). --keys starts the key viewer.
bool answerInfoOptions(const ProgramInfo& info, int argc, char** argv, int& status);

// body returns the exit status. An error that no trap took, or an internal error, is
// reported on standard error once the terminal is restored.
int runOnTerminal(const std::function<int(Machine&, CursesTerminal&)>& body);

// After a program ended by an end signal or because its terminal went away (its work kept
// and the terminal restored), the process ends at once: by that signal, or with status.
// Returns when neither happened.
void leaveAfterLostTerminal(int status);

}  // namespace platform
