// The run at the desk on label sheets (ZOR_LABELS=SHEET, as tav --print --labels takes it):
// the sheet is read and the form measured once the form and options are chosen; each name's
// form printed in LaserJet mode goes into the next label. A sheet stays one job on the
// printer port until it is full or the run ends, so that a command destination or a PDF gets
// whole sheets, not a job per label.
#include <cstdlib>
#include <string>

#include "lib/form/form_file.h"
#include "lib/prtline/print_job.h"
#include "platform/machine.h"
#include "platform/paper_name.h"
#include "tav/mrgeform/form_run_steps.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// A message on the bottom line with the low tone, until a key is pressed.
void refuse(const std::string& why) {
  STATUSMSG(why.substr(0, 62) + "  Press a key . . .");
  platform::machine().tone(50, 3);
  platform::machine().getKey();
}

}  // namespace

bool FormRun::startLabels() {
  const char* setting = std::getenv("ZOR_LABELS");
  if (setting == nullptr || *setting == '\0') return true;
  std::string why;
  std::optional<prtline::LabelSheet> sheet =
      prtline::parseLabelSheet(setting, platform::printerPaperName(), why);
  if (!sheet) {
    refuse("ZOR_LABELS: " + why);
    return false;
  }
  const form::LoadedForm loaded =
      form::readFormFile(ctx.settings.formName, form::FormReader::ListProgram);
  const std::string misfit = loaded.loaded() ? labelMisfit(loaded, *sheet, leftMargin) : "";
  if (!misfit.empty()) {
    refuse("Too big for a label: " + misfit);
    return false;
  }
  labels.emplace(*sheet, 1);
  return true;
}

FormRun::Printed FormRun::printLabel() {
  if (mode != "L") {
    refuse("Labels (ZOR_LABELS) print in LaserJet mode only.");
    return Printed::Done;
  }
  std::string ready;
  PRNREADY(ctx.colours, ready, 1);
  if (ready == "Q") return Printed::Done;
  const FormOutputOptions options{mode, leftMargin, 0, false};
  labels->send(form, options, ctx.PRNCODES);
  if (labels->sheetFull()) endLabels();
  return Printed::Done;
}

void FormRun::endLabels() {
  if (!labels || labels->sheetsStarted() == 0) return;
  labels->finish();
  prtline::cancelPrintJob();
}

}  // namespace tav
