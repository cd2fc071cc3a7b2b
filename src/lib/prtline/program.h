// Which of the two programs is printing. The print-line module behaves the same in both except
// in two small points, and this names them: the list program makes PRTERR its error trap
// while LASERLN sends a line, and its reader of the control-code file stops skipping the
// header after an empty line. The designer also selects portrait when it starts a LaserJet job.
#pragma once

namespace prtline {

enum class Program {
  Designer,  // teb: printer errors go to the trap the designer has installed
  List,      // tav: LASERLN installs PRTERR while it sends
};

}  // namespace prtline
