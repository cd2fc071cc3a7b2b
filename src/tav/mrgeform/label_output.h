// The forms of a list print run laid on sheets of labels instead of one to a page: the first
// name's form in label startAt of the first sheet, the next ones across, then down, and a new
// sheet when one is full (the label bytes: lib/prtline/label_pcl.h). The whole run is one job
// on the printer port, its sheets ejected by the reset that starts the next one and by the
// run's end, so a PDF destination and a printer get the same sheets as a print file holds.
// Labels are for the LaserJet mode only: nothing else places text by the dot.
#pragma once

#include <string>
#include <vector>

#include "lib/form/form_file.h"
#include "lib/prtline/label_sheet.h"
#include "lib/prtline/prn_codes.h"
#include "tav/mrgeform/form_output.h"
#include "tav/mrgeform/list_form.h"

namespace tav {

// The size of a form as the LaserJet prints it: its last line that prints something and the
// last column any line prints in, the left margin's blanks included.
struct PrintedSize {
  int lines = 0;
  int columns = 0;
};
PrintedSize printedSize(const std::vector<std::string>& rows, int leftMargin);
// The same for a name's merged form, whose values may run on past their markers.
PrintedSize printedSize(const ListForm& form, int leftMargin);

// Why a form cannot be laid on the sheet ("" when it can): larger than a label, in both sizes.
// The form as the file holds it is measured before a run; a name's merged form, whose values
// run on over the blanks after their markers, may still outgrow it, and is measured again.
std::string labelMisfit(const form::LoadedForm& form, const prtline::LabelSheet& sheet,
                        int leftMargin);
std::string labelMisfit(const ListForm& form, const prtline::LabelSheet& sheet, int leftMargin);

class LabelRun {
 public:
  // startAt: the first label to use on the first sheet, 1..perSheet.
  LabelRun(prtline::LabelSheet sheet, int startAt)
      : sheet_(std::move(sheet)), next_(startAt > 0 ? startAt - 1 : 0) {}

  // The bytes that lay form into the next label: the sheet's start first when the label
  // begins one. options.mode is taken as "L"; its lines per page are not used.
  std::string nextLabel(const ListForm& form, const FormOutputOptions& options,
                        const prtline::PrinterCodes& codes);
  // Sends nextLabel to LPT1.
  void send(const ListForm& form, const FormOutputOptions& options,
            const prtline::PrinterCodes& codes);
  // The bytes that end the run ("" when no label was laid).
  std::string end() const;
  // Sends end() to LPT1; afterwards the next label starts a sheet again.
  void finish();

  int sheetsStarted() const { return sheets_; }
  // Whether the sheet was filled by the last label (the next one begins a new sheet).
  bool sheetFull() const { return next_ % sheet_.perSheet() == 0; }

 private:
  prtline::LabelSheet sheet_;
  int next_;
  int openSheet_ = -1;  // the sheet being laid, -1 when none is
  int sheets_ = 0;
};

}  // namespace tav
