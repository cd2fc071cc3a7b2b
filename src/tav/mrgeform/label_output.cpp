// Forms laid on label sheets: the printed size of a form, and the run over the labels.
#include "tav/mrgeform/label_output.h"

#include "lib/prtline/label_pcl.h"
#include "lib/prtline/line_output.h"
#include "lib/prtline/pcl.h"
#include "platform/machine.h"

namespace tav {

// Rows count from 0 here, so the height is the index plus 1. Blank rows between printing ones
// count and trailing ones do not: text on rows 0 and 4 alone gives 5 lines. The margin is added
// only for rows that print, so an empty form measures 0 by 0.
PrintedSize printedSize(const std::vector<std::string>& rows, int leftMargin) {
  PrintedSize size;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const std::string line = prtline::preparedLine(rows[r], "L");
    if (line.empty()) continue;
    size.lines = static_cast<int>(r) + 1;
    size.columns = std::max(size.columns, static_cast<int>(line.size()) + leftMargin);
  }
  return size;
}

// The name cells go along so that merged letters are prepared as they will be for printing.
PrintedSize printedSize(const ListForm& form, int leftMargin) {
  PrintedSize size;
  for (int r = 1; r <= form.lines; ++r) {
    const std::string line = prtline::preparedLine(form.text.row(r), "L", form.text.nameCells(r));
    if (line.empty()) continue;
    size.lines = r;
    size.columns = std::max(size.columns, static_cast<int>(line.size()) + leftMargin);
  }
  return size;
}

std::string labelMisfit(const ListForm& form, const prtline::LabelSheet& sheet, int leftMargin) {
  const PrintedSize size = printedSize(form, leftMargin);
  return prtline::formMisfit(sheet, size.lines, size.columns);
}

std::string labelMisfit(const form::LoadedForm& form, const prtline::LabelSheet& sheet,
                        int leftMargin) {
  const std::size_t lines = static_cast<std::size_t>(std::max(form.lines, 0));
  // The line count is held between 0 and the rows present, so the end iterator cannot pass the
  // vector's end.
  const std::vector<std::string> rows(form.rows.begin(),
                                      form.rows.begin() + static_cast<std::ptrdiff_t>(
                                                              std::min(lines, form.rows.size())));
  const PrintedSize size = printedSize(rows, leftMargin);
  return prtline::formMisfit(sheet, size.lines, size.columns);
}

std::string LabelRun::nextLabel(const ListForm& form, const FormOutputOptions& options,
                                const prtline::PrinterCodes& codes) {
  // next_ counts labels from 0 across all sheets and moves on at every call, even for a form that
  // prints nothing; calling this and then send for one form uses two labels.
  const prtline::LabelPlace place = prtline::labelPlace(sheet_, next_++);
  std::string out;
  if (place.sheet != openSheet_) {
    out += prtline::labelSheetStart(sheet_);
    openSheet_ = place.sheet;
    ++sheets_;
  }
  const int last = form.text.lastTextLine(form.lines);
  int printed = 0;  // the label's line the row goes on
  for (int r = 1; r <= last; ++r) {
    const std::string& row = form.text.row(r);
    const form::NameCells& fromName = form.text.nameCells(r);
    const std::string bytes = prtline::labelLineBytes(row, codes, options.leftMargin, fromName);
    if (bytes.empty() && options.skipEmptyMergedRows &&
        r < static_cast<int>(form.markerLines.size()) &&
        form.markerLines[static_cast<std::size_t>(r)]) {
      continue;  // the address block closes up, as on a page
    }
    // Each row carries its own origin, so a blank row needs no bytes, only the step in printed.
    if (!bytes.empty()) out += prtline::labelLineOrigin(sheet_, place, printed) + bytes;
    ++printed;
  }
  return out;
}

void LabelRun::send(const ListForm& form, const FormOutputOptions& options,
                    const prtline::PrinterCodes& codes) {
  platform::machine().printer().write(nextLabel(form, options, codes));
}

std::string LabelRun::end() const { return openSheet_ < 0 ? "" : prtline::kReset; }

void LabelRun::finish() {
  const std::string bytes = end();
  if (!bytes.empty()) platform::machine().printer().write(bytes);
  // With no sheet open, a second finish sends nothing and the next label writes a sheet start.
  // With 10 labels a sheet, next_ 13 then moves to 20, while 20 stays.
  openSheet_ = -1;
  // The next label, if any, begins a sheet of its own.
  if (!sheetFull()) next_ += sheet_.perSheet() - next_ % sheet_.perSheet();
}

}  // namespace tav
