// FORMRUN, the form print run of the list program: a form made by the designer printed once
// for each name of a list. The form name (typed, or picked from "*.ZRK") and the print
// options are asked once; then for every name the form is read afresh from its file, the
// name is merged into it, the copy is shown for scanning, fill-out and recalculation (unless
// the run is non-stop) and printed in LaserJet, Other or Translate mode. MRGTRAP is the error
// trap while the run lasts. The form file is read whole and closed for every name, so no
// file of the run is left open however the run ends. ZOR_LABELS lays the forms on label
// sheets instead of a page each; a run to a PDF says on the bottom line where it went.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "lib/prtline/prn_codes.h"
#include "tav/list/list_colours.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"

namespace tav {

// The form view of the run: which part of the form shows on screen rows 2-23 and where the
// cursor stands, as screen and as form position.
struct FormView {
  int topRow = 1;        // the form row on screen row 2
  int leftColumn = 1;    // the form column on screen column 1 (0 or less: blanks left of it)
  int screenRow = 2;     // 2 .. lastViewRow
  int screenColumn = 1;  // 1 .. 80
  int formRow = 1;
  int formColumn = 1;
  int rowsShown = 22;
  int lastViewRow = 23;
};

// What the run keeps from one run to the next while the program runs.
struct FormRunSettings {
  std::string formName;  // shown as the default at the next run
  int linesPerPage = 0;  // 0: no form feed inside a form
  FormView view;         // the last cursor position
};

// What the run works with from the list program.
struct FormRunContext {
  ListFile& data;
  NameFields& NAMEFLD;
  const ListSettings& list;
  const prtline::PrinterCodes& PRNCODES;
  const ListColours& colours;
  std::function<void()> closeAllFiles;  // before MRGTRAP ends the program
  FormRunSettings& settings;
};

// names[1..]: the data records to print, in order (names[0] is not used; an element below 7
// is read as 7). count and reverseAttr are not used: the number of names is the array's.
// normalAttr is the input attribute; fg and bg the colours of the run's windows. The screen
// is left to the caller to redraw.
void FORMRUN(FormRunContext& run, std::vector<int>& names, int& count, int& normalAttr,
             int& reverseAttr, int& fg, int& bg);

}  // namespace tav
