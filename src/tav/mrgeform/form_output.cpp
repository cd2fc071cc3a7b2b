// The bytes of one form of a list print run, sent row by row or made as one piece.
#include "tav/mrgeform/form_output.h"

#include "lib/prtline/line_output.h"
#include "lib/prtline/print_job.h"
#include "platform/machine.h"

namespace tav {

namespace {

enum class Row { Sent, LeftOut, Stopped };

// Rows 1..last as both outputs send them: send(r) sends row r and tells whether it went, was
// left out (not counted for the lines per page) or stopped the form; after every perPage rows
// counted, feed() sends a form feed, unless that row is the form's last line. false when the
// form stopped.
template <typename Send, typename Feed>
bool eachRow(const ListForm& form, int last, int perPage, int& pageLineCount, Send send,
             Feed feed) {
  for (int r = 1; r <= last; ++r) {
    const Row sent = send(r);
    if (sent == Row::Stopped) return false;
    if (sent == Row::LeftOut) continue;
    if (++pageLineCount == perPage) {
      pageLineCount = 0;
      if (perPage > 0 && r < form.lines) feed();
    }
  }
  return true;
}

// Whether row r is left out: it held a merge marker and prints empty (prepared, its line as
// it prints, is made only when the row held one).
template <typename Prepared>
bool leftOut(const ListForm& form, const FormOutputOptions& options, int r, Prepared prepared) {
  return options.skipEmptyMergedRows && r < static_cast<int>(form.markerLines.size()) &&
         form.markerLines[static_cast<std::size_t>(r)] && prepared().empty();
}

}  // namespace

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
  const bool printed = eachRow(
      form, last, options.linesPerPage, pageLineCount,
      [&](int r) {
        if (!steps.beforeRow(r, last)) return Row::Stopped;
        const std::string& row = form.text.row(r);
        const form::NameCells& fromName = form.text.nameCells(r);
        if (leftOut(form, options, r, [&] { return prtline::preparedLine(row, mode, fromName); })) {
          return Row::LeftOut;
        }
        prtline::printFormLine(row, mode, codes, prtline::Program::List, options.leftMargin,
                               fromName);
        return Row::Sent;
      },
      [&printer] { printer.write(std::string(1, '\f')); });
  if (!printed) return FormOutputEnd::Stopped;
  printer.write(prtline::jobEnd(mode));
  pageLineCount = 0;
  return FormOutputEnd::Printed;
}

void FixedRows::keep(int line, std::string_view bytes) {
  if (!fixed(line)) return;
  bytes_[at(line)] = bytes;
  made_[at(line)] = true;
}

void appendFormBytes(std::string& page, const ListForm& form, const FormOutputOptions& options,
                     const prtline::PrinterCodes& codes, int& pageLineCount, bool landscape,
                     FixedRows* fixed) {
  const int last = form.text.lastTextLine(form.lines);
  const std::string& mode = options.mode;
  if (mode == "L") {
    page += prtline::laserJobStart(prtline::Program::List, last);
    if (landscape) page += prtline::kLandscape;
    page += prtline::laserJobSetup();
  }
  std::string line;  // each row as it prints, in one buffer
  eachRow(
      form, last, options.linesPerPage, pageLineCount,
      [&](int r) {
        if (const std::string* made = fixed != nullptr ? fixed->made(r) : nullptr) {
          page += *made;  // never a marker's line, so never left out
          return Row::Sent;
        }
        const form::NameCells& fromName = form.text.nameCells(r);
        prtline::prepareLine(form.text.row(r), mode, fromName, line);
        if (leftOut(form, options, r, [&line]() -> const std::string& { return line; })) {
          return Row::LeftOut;
        }
        const std::size_t from = page.size();
        prtline::appendPreparedLineBytes(page, line, mode, codes, options.leftMargin, fromName);
        if (fixed != nullptr) fixed->keep(r, std::string_view(page).substr(from));
        return Row::Sent;
      },
      [&page] { page += '\f'; });
  page += prtline::jobEnd(mode);
  pageLineCount = 0;
}

}  // namespace tav
