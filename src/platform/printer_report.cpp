// What --printer says about LPT1.
#include "platform/printer_report.h"

#include <ostream>

#include "platform/error_trap.h"
#include "platform/printer_ipp.h"
#include "platform/printer_pipe.h"
#include "platform/printer_port.h"

namespace platform {

namespace {

// Any state value outside the three listed, whatever the printer sent, comes out as "unknown".
const char* printerStateName(int state) {
  switch (state) {
    case ippstate::kIdle: return "idle";
    case ippstate::kProcessing: return "processing";
    case ippstate::kStopped: return "stopped";
    default: return "unknown";
  }
}

// An IPP printer's lines: its name, state and reasons as it gave them, then the verdict.
int reportIppPrinter(const std::string& destination, std::ostream& out) {
  const PortTimeouts timeouts;
  const EndCheck noEnd;
  const IppJobWatch noWatch;
  IppDestination printer(destination, timeouts, noEnd, noWatch);
  // condition() runs before lastFacts() is read. Without facts the lines on name, state and
  // reasons are left out, but the verdict below is still given.
  const IppCondition now = printer.condition();
  if (const auto& facts = printer.lastFacts()) {
    out << "printer: " << printer.printerName() << "\n";
    out << "state: " << printerStateName(facts->state);
    if (!facts->stateMessage.empty()) out << " (" << facts->stateMessage << ")";
    out << "\n";
    std::string reasons;
    // The separator is chosen while reasons is still empty or not, so "a" and "b" join as "a, b"
    // with no leading comma.
    for (const std::string& r : facts->reasons) reasons += (reasons.empty() ? "" : ", ") + r;
    out << "reasons: " << (reasons.empty() ? "none" : reasons) << "\n";
    if (!facts->acceptingJobs) out << "accepting jobs: no\n";
  }
  // The verdict rests on these words alone: the state and the accepting-jobs flag printed above do
  // not change the return value.
  if (now.words.empty()) {
    out << "ready\n";
    return 0;
  }
  out << "not ready: " << now.words << "\n";
  return 1;
}

}  // namespace

int reportPrinter(const std::string& destination, std::ostream& out) {
  // Declared before port, which is built on it, so it is destroyed after port.
  TrapStack traps;
  PrinterPort port(destination, traps);
  out << "LPT1 = " << (destination.empty() ? "LPT1.PRN (the default, in the current directory)"
                                           : destination)
      << "\n";
  out << "kind: " << printerKindName(port.kind()) << "\n";
  if (port.kind() == PrinterKind::Ipp) return reportIppPrinter(destination, out);
  const std::uint8_t status = port.status();
  std::string problem = port.problem();
  // Both bits count: 0x90 is ready, 0xB0 is out of paper, and 0x09 lacks the not-busy bit.
  const bool ready = (status & prnstat::kNotBusy) != 0 && (status & prnstat::kOutOfPaper) == 0;
  const bool isCommand =
      port.kind() == PrinterKind::Command || port.kind() == PrinterKind::PdfCommand;
  // A missing command fills problem while ready stays true, so the verdict below tests problem,
  // not ready.
  if (ready && problem.empty() && isCommand) problem = commandNotFound(port.command());
  // Bits that say not ready must yield a text, or the verdict would be "ready"; out of paper wins
  // over busy.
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
