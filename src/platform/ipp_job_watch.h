// How a program watches an IPP job the printer port follows to its end: where the job's state
// is shown while it waits (the bottom line of the screen, or standard error on the command
// line), and whether the user asked to cancel it (Esc). Either may be left empty.
#pragma once

#include <functional>
#include <ostream>
#include <string>

namespace platform {

class Machine;

struct IppJobWatch {
  // The job's state in words ("job 42 on office: waiting, 2 jobs ahead"); "" when the
  // follow ends and the words are to go.
  std::function<void(const std::string&)> show;
  // Whether the job is to be canceled, asked between looks at the job.
  std::function<bool()> cancelled;
};

// The screen's watch: the words on row 25 (the row is put back when they go), Esc cancels.
IppJobWatch screenJobWatch(Machine& machine);
// The command line's: each new state a line on err, prefixed with program ("tav: ").
IppJobWatch streamJobWatch(std::ostream& err, std::string program);

}  // namespace platform
