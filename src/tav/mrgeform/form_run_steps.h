// The steps of one FORMRUN, as one object that holds the run's state while it lasts: the
// options asked at its start, the name's form copy, the print mode and the answers between
// forms. Its parts are in four files:
//   form_run.cpp       the run: the names one by one, loading, the screen, the preview keys
//   print_options.cpp  the form name and the print options
//   form_print.cpp     printing one form: the questions, the job framing, the lines
//   list_fill_out.cpp  the fill-out of the fields (Alt-F) and the recalculation
//   desk_labels.cpp    the forms on label sheets (ZOR_LABELS)
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tav/mrgeform/form_run.h"
#include "tav/mrgeform/label_output.h"
#include "tav/mrgeform/list_form.h"

namespace tav {

class FormRun {
 public:
  FormRun(FormRunContext& context, const std::vector<int>& names, int inputAttr, int fg, int bg);

  void run();

  // How the print of one form ended.
  enum class Printed {
    Done,       // printed, or passed over (printer not ready, landscape cancelled, Esc)
    Cancelled,  // C at the recalculation or the printer question: nothing sent
  };

  // ---- print_options.cpp ----
  // The form name until an existing, sound form is named; false for Esc or F10.
  bool chooseForm();
  // Print how, left margin, lines per page; false for Esc.
  bool askOptions();

  // ---- form_run.cpp ----
  // Reads the name's record and the form for it; false (the run ends) when the form file
  // was refused as damaged.
  bool loadForName(int k);
  void prepareScreen(int k);
  void showBottomLine();
  // Keeps the view in range and shows the form at row 2 (4.1 and 4.2 of the run).
  void showForm();
  // The preview of the name's form; false when the run ends.
  bool preview();
  // One key of the preview that moves the view.
  void moveView(unsigned char scan);
  // The non-stop print of the name's form; false when the run ends.
  bool nonStop();

  // ---- form_print.cpp ----
  Printed printForm();

  // ---- desk_labels.cpp ----
  // The sheet of ZOR_LABELS, when set; false (the run ends) when it is bad or the form is
  // larger than its label.
  bool startLabels();
  // One name's form into the next label.
  Printed printLabel();
  // The sheet laid so far ejected and its job ended.
  void endLabels();

  // ---- list_fill_out.cpp ----
  void fillOut();
  void recalculate();

  FormRunContext& ctx;
  const std::vector<int>& names;
  int inputAttr;
  int fg;
  int bg;
  FormView& view;

  std::string printHow = "P";  // "P" preview, "N" non-stop
  int leftMargin = 0;
  std::string mode;            // "L", "O", "T"; "" after a cancel
  std::string goOn;            // the ASKGOON answer
  int pageLineCount = 0;
  ListForm form;
  std::optional<LabelRun> labels;  // ZOR_LABELS: the forms on label sheets
};

}  // namespace tav
