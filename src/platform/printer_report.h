// The report of `teb --printer` and `tav --printer`: where LPT1 goes, what kind of destination
// that is, and whether it is ready, without starting the screen or printing anything.
#pragma once

#include <ostream>
#include <string>

namespace platform {

// Writes three lines to out:
//   LPT1 = <destination>
//   kind: <file, printer device, command, PDF file, PDF piped to a command>
//   ready | not ready: <the system's reason>
// An IPP printer or CUPS queue has, between the kind and the verdict, the lines
//   printer: <its name>   state: <idle, processing, stopped> [(its message)]
//   reasons: <printer-state-reasons as given>   [accepting jobs: no]
// (left out when it does not answer). A command counts as ready when the shell can find its first word. Returns 0 when ready,
// 1 when not.
int reportPrinter(const std::string& destination, std::ostream& out);

}  // namespace platform
