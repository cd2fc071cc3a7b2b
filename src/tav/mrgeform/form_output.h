// The bytes of one form of a list print run, the same for the run at the desk and the print
// command: the LaserJet framing (start, landscape, set-up), the rows down to the last one that
// is not blank with the left margin and the form feeds of the lines per page, and the end of
// the form. What the caller decides on the way (the landscape answer, whether to go on before
// each row) comes in through FormOutputSteps, so that the questions stay with the screen and
// the bytes stay here.
//
// The job on the printer port is not closed here: the run at the desk closes it after every
// form, the print command once after the last one. The run at the desk sends row by row (it
// shows each row's number and stops between rows on Esc); the print command makes the form's
// bytes first and sends them at once.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "lib/prtline/prn_codes.h"
#include "tav/mrgeform/list_form.h"

namespace tav {

struct FormOutputOptions {
  std::string mode;      // "L", "O" or "T"
  int leftMargin = 0;    // 0-9 blanks before every row
  int linesPerPage = 0;  // 0: no form feed inside the form
  // Rows that held a merge marker and print empty are left out (and not counted for the
  // lines per page), so that an address block closes up. Off in the run at the desk.
  bool skipEmptyMergedRows = false;
};

struct FormOutputSteps {
  // LaserJet only, between the start and the set-up: wide is whether the form is wider than
  // 80 columns (the run at the desk asks then). true landscape, false portrait; nothing stops
  // the form with only the start sent.
  std::function<std::optional<bool>(bool wide)> landscape;
  // Before row r of last: false stops the form at once (no end is sent).
  std::function<bool(int r, int last)> beforeRow;
};

enum class FormOutputEnd { Printed, Stopped };

// Sends one form. pageLineCount is the run's count of rows since the last form feed; it is
// 0 again after a form that was printed to its end.
FormOutputEnd sendForm(const ListForm& form, const FormOutputOptions& options,
                       const prtline::PrinterCodes& codes, int& pageLineCount,
                       const FormOutputSteps& steps);

// The bytes of the rows that are the same for every name of a run (FormCopies::fixedLines),
// made for the first form that prints them and copied for every later one. One run's: its
// mode, left margin and printer codes are in the bytes.
class FixedRows {
 public:
  // fixed[line]: the line is the same for every name.
  explicit FixedRows(std::vector<bool> fixed)
      : fixed_(std::move(fixed)), bytes_(fixed_.size()), made_(fixed_.size(), false) {}
  bool fixed(int line) const { return inside(line) && fixed_[at(line)]; }
  // The row's bytes once made, else nullptr.
  const std::string* made(int line) const {
    return inside(line) && made_[at(line)] ? &bytes_[at(line)] : nullptr;
  }
  // Keeps the bytes of a fixed row (nothing for another row).
  void keep(int line, std::string_view bytes);

 private:
  static std::size_t at(int line) { return static_cast<std::size_t>(line); }
  bool inside(int line) const { return line >= 0 && at(line) < fixed_.size(); }
  std::vector<bool> fixed_;
  std::vector<std::string> bytes_;
  std::vector<bool> made_;
};

// Every byte sendForm sends for a form printed to its end with that landscape answer, appended
// to page: the print command sends each form as one piece (one write to the port, one feed to
// a PDF, whatever its number of rows), and page's buffer serves one form after another. With
// fixed, the rows that are the same for every name are made once for the run.
void appendFormBytes(std::string& page, const ListForm& form, const FormOutputOptions& options,
                     const prtline::PrinterCodes& codes, int& pageLineCount, bool landscape,
                     FixedRows* fixed = nullptr);

}  // namespace tav
