// The bytes of one form of a list print run.
#include "tav/mrgeform/form_output.h"

#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "platform/machine.h"

namespace tav {

FormOutputEnd sendForm(const ListForm& form, const FormOutputOptions& options,
                       const prtline::PrinterCodes& codes, int& pageLineCount,
                       const FormOutputSteps& steps) {
  const int last = form.text.lastTextLine(form.lines);
  platform::PrinterPort& printer = platform::machine().printer();
  const std::string& mode = options.mode;
  if (mode == "L") {
    prtline::sendLaserJobStart(prtline::Program::List, last);
    const std::optional<bool> landscape = steps.landscape(form.columns > platform::kScreenCols);
    if (!landscape) return FormOutputEnd::Stopped;
    if (*landscape) prtline::sendLandscape();
    prtline::sendLaserJobSetup();
  }
  const int perPage = options.linesPerPage;
  for (int r = 1; r <= last; ++r) {
    if (!steps.beforeRow(r, last)) return FormOutputEnd::Stopped;
    const std::string& row = form.text.row(r);
    const form::NameCells& fromName = form.text.nameCells(r);
    if (options.skipEmptyMergedRows && r < static_cast<int>(form.markerLines.size()) &&
        form.markerLines[static_cast<std::size_t>(r)] &&
        prtline::preparedLine(row, mode, fromName).empty()) {
      continue;
    }
    prtline::printFormLine(row, mode, codes, prtline::Program::List, options.leftMargin,
                           fromName);
    if (++pageLineCount == perPage) {
      pageLineCount = 0;
      if (perPage > 0 && r < form.lines) printer.write(std::string(1, '\f'));
    }
  }
  printer.write(prtline::jobEnd(mode));
  pageLineCount = 0;
  return FormOutputEnd::Printed;
}

}  // namespace tav
