// The LaserJet job framing and the end of a print run.
#include "lib/prtline/print_job.h"

#include <exception>

#include "lib/prtline/pcl.h"
#include "platform/machine.h"

namespace prtline {
namespace {

// Builds the byte strings that frame a print run and sends them to the machine's printer port. The
// string functions have no side effects; the send functions only write their results, and PrintRun
// brackets the jobs between beginRun and endRun or abandonRun.
platform::PrinterPort& printer() { return platform::machine().printer(); }

}  // namespace

std::string laserJobStart(Program program, int printLength) {
  std::string out = kReset;
  if (program == Program::Designer) out += "\x1b&l0O";
  if (printLength >= kPageLengthFrom) {
    out += "\x1b&l" + std::to_string(printLength + 3) + "p" + std::to_string(printLength) + "F";
  }
  return out;
}

std::string laserJobSetup() { return std::string(kBaseFont) + "\x1b&l2E\x1b&a0R\x1b&a0l"; }

std::string jobEnd(const std::string& mode) { return mode == "L" ? kReset : "\f"; }

void sendLaserJobStart(Program program, int printLength) {
  printer().write(laserJobStart(program, printLength));
}

void sendLandscape() { printer().write(kLandscape); }

void sendLaserJobSetup() { printer().write(laserJobSetup()); }

void endPrintJob(const std::string& mode) {
  printer().write(jobEnd(mode));
  printer().endJob();
}

void cancelPrintJob() { printer().endJob(); }

PrintRun::PrintRun()
    : exceptions_(std::uncaught_exceptions()),
      trap_(platform::machine().traps().current()),
      scope_(platform::machine().traps(), trap_) {
  printer().beginRun();
}

PrintRun::~PrintRun() noexcept(false) {
  // Compared with the count at construction, so a run created during another unwinding can still
  // finish normally.
  if (std::uncaught_exceptions() > exceptions_) {
    printer().abandonRun();
    return;
  }
  // Members are destroyed after this body, so trap_ is still installed while the run completes.
  printer().endRun();
}

}  // namespace prtline
