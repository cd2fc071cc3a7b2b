// A sheet of labels, as a print run lays names' forms on it: the table of the common sheets,
// the parser of a sheet given by its measures, where each label lies, and whether a form fits
// one. Pure: text in, measures out; the PCL that puts a form into its label is label_pcl.h.
//
//   A sheet is COLS labels across and ROWS down, each W wide and H high, one every PX across
//   and PY down (the pitch; a gap between labels makes it larger than the label), the first
//   label's top-left corner LEFT and TOP from the sheet's top-left corner, on a paper the
//   sheet knows. All measures are kept in dots of 1/300 inch, the printer's unit.
//
//   Text: a name from labelSheets() ("letter-3x10", any case), or
//   COLSxROWS:WxH[@PXxPY][+LEFT,TOP] in inches, or in millimetres when the text ends in "mm"
//   ("3x10:2.625x1@2.75x1+0.1875,0.5", "3x7:63.5x38.1+7.2,15.15mm"). Without a pitch the
//   labels touch (pitch = size); without an offset the grid is centred on the paper. A named
//   sheet brings its own paper; a sheet given by its measures is on the paper the caller
//   passes (the printer's).
//
//   Labels are numbered across, then down, from 0 on the first sheet; label n of a run lies on
//   sheet n / (COLS*ROWS).
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace prtline {

inline constexpr double kDotsPerInch = 300;
inline constexpr double kDotsPerMm = kDotsPerInch / 25.4;
inline constexpr int kLineDots = 50;  // one printed line at 6 lines per inch
inline constexpr int kColumnDots = 30;  // one character at 10 per inch

// A paper a sheet is printed on, in dots, portrait; offset is where the printer's logical page
// begins, in from the sheet's left edge, and pclSize the code that selects it (ESC & l # A).
struct SheetPaper {
  const char* name;
  double width;
  double height;
  double offset;
  int pclSize;
};

// "letter", "a4", "legal" (any case); nullptr for another.
const SheetPaper* sheetPaperNamed(std::string_view name);

struct LabelSheet {
  std::string name;  // the table's name, or the text it was parsed from
  int columns = 0;
  int rows = 0;
  double width = 0, height = 0;    // one label
  double pitchX = 0, pitchY = 0;   // from one label's corner to the next one's
  double left = 0, top = 0;        // the first label's corner from the sheet's corner
  SheetPaper paper{};
  bool millimetres = false;        // how its measures are shown in messages

  int perSheet() const { return columns * rows; }
  // A measure in dots as the sheet's unit shows it: "2.625 in", "63.5 mm".
  std::string shown(double dots) const;
  // Two measures: "2.625 x 1 in".
  std::string shownSize(double across, double down) const;
};

struct NamedSheet {
  const char* name;
  const char* description;  // for the help: "Letter, 30 address labels 2.625 x 1 in"
  LabelSheet sheet;
};

// The table of common sheets.
const std::vector<NamedSheet>& labelSheets();

// The sheet a text names or measures. paperName: the paper of a sheet given by its measures
// ("letter" when it names none known). nullopt, with why, for an unknown name, malformed
// text, a label smaller than one line or one character, a pitch smaller than the label, or a
// grid that does not fit on its paper.
std::optional<LabelSheet> parseLabelSheet(std::string_view text, std::string_view paperName,
                                          std::string& why);

// Where label n of a run lies: its sheet (0 for the first), its column and row, and its
// top-left corner in whole dots from the sheet's corner.
struct LabelPlace {
  int sheet = 0;
  int column = 0;
  int row = 0;
  int x = 0;
  int y = 0;
};
LabelPlace labelPlace(const LabelSheet& sheet, int n);

// The sheets a run of names labels takes when it starts at label startAt (1-based) of the
// first sheet.
int sheetsFor(const LabelSheet& sheet, int names, int startAt);

// Whether a form of lines printed lines and columns printed columns (left margin included)
// fits one label: "" when it does, else both sizes in words ("the form is 4.2 x 1.5 in (42
// columns, 9 lines); a label is 2.625 x 1 in").
std::string formMisfit(const LabelSheet& sheet, int lines, int columns);

}  // namespace prtline
