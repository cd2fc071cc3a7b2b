// The two watches of an IPP job the programs give the printer port: the screen's, which
// shows the job's state on the bottom line and takes Esc to cancel it, and the command line's,
// which says each new state on standard error.
#pragma once

#include <ostream>
#include <string>

#include "platform/ipp_job_watch.h"

namespace platform {

class Machine;

// The screen's watch: the words on row 25 (the row is put back when they go), Esc cancels.
IppJobWatch screenJobWatch(Machine& machine);
// The command line's: each new state a line on err, prefixed with program ("tav: ").
IppJobWatch streamJobWatch(std::ostream& err, std::string program);

}  // namespace platform
