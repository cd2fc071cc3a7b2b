// What --printer says about LPT1.
#include "platform/printer_report.h"

#include <ostream>

#include "platform/error_trap.h"
#include "platform/printer_pipe.h"
#include "platform/printer_port.h"

namespace platform {

int reportPrinter(const std::string& destination, std::ostream& out) {
  TrapStack traps;
  PrinterPort port(destination, traps);
  out << "LPT1 = " << (destination.empty() ? "LPT1.PRN (the default, in the current directory)"
                                           : destination)
      << "\n";
  out << "kind: " << printerKindName(port.kind()) << "\n";
  const std::uint8_t status = port.status();
  std::string problem = port.problem();
  const bool ready = (status & prnstat::kNotBusy) != 0 && (status & prnstat::kOutOfPaper) == 0;
  const bool isCommand =
      port.kind() == PrinterKind::Command || port.kind() == PrinterKind::PdfCommand;
  if (ready && problem.empty() && isCommand) problem = commandNotFound(port.command());
  if (!ready && problem.empty()) {
    problem = (status & prnstat::kOutOfPaper) != 0 ? "out of paper" : "busy or switched off";
  }
  if (problem.empty()) {
    out << "ready\n";
    return 0;
  }
  out << "not ready: " << problem << "\n";
  return 1;
}

}  // namespace platform
