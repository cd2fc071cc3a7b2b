// STUB, to be replaced: the report of a print destination behind "--printer" (its kind and
// whether it is ready) comes from the printer-messages work. Until it lands this stand-in
// names the destination only and reports it as not checked. The lead replaces this file by
// the real declaration's header (same signature) when merging.
#pragma once

#include <ostream>
#include <string>

namespace platform {

// 0 ready, 1 not.
inline int reportPrinter(const std::string& destination, std::ostream& out) {
  out << "LPT1 = " << (destination.empty() ? "LPT1.PRN" : destination)
      << ": not checked (this build cannot report on destinations yet)\n";
  return 1;
}

}  // namespace platform
