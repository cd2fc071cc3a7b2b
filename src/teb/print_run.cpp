// The bytes of F5.
#include "teb/print_run.h"

#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "teb/print_setup.h"

namespace teb {

namespace {

// The LaserJet page set-up; false after the landscape step stopped it, when only the reset
// (and the page length) has gone out.
bool setUpLaserPage(const FormDocument& doc, int printLength, const PrintRunSteps& steps) {
  prtline::sendLaserJobStart(prtline::Program::Designer, printLength);
  const std::optional<bool> landscape = steps.landscape(asksLandscape(doc.sizeChoice, doc.columns));
  if (!landscape) return false;
  if (*landscape) prtline::sendLandscape();
  prtline::sendLaserJobSetup();
  return true;
}

// Lines 1..printLength in mode; false when the caller stopped it.
bool printLines(const FormDocument& doc, const prtline::PrinterCodes& codes,
                const std::string& mode, int printLength, const PrintRunSteps& steps) {
  steps.beforeLines();
  for (int line = 1; line <= printLength; ++line) {
    steps.beforeLine(line, printLength);
    prtline::printFormLine(doc.text.row(line), mode, codes, prtline::Program::Designer);
    if (!steps.afterLine()) return false;
  }
  return true;
}

}  // namespace

PrintRunEnd sendDocument(const FormDocument& doc, const prtline::PrinterCodes& codes,
                         const std::string& mode, const PrintRunSteps& steps) {
  const int length = doc.text.lastTextLine(doc.lines);
  // A run left on the way sends nothing more, neither the form feed nor the reset; its job
  // is closed all the same, so that the next run is a job of its own.
  if ((mode == "L" && !setUpLaserPage(doc, length, steps)) ||
      !printLines(doc, codes, mode, length, steps)) {
    prtline::cancelPrintJob();
    return PrintRunEnd::Stopped;
  }
  prtline::endPrintJob(mode);
  return PrintRunEnd::Printed;
}

}  // namespace teb
