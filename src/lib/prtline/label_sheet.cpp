// The label sheets: the table, the parser of measured sheets, the places and the fit.
#include "lib/prtline/label_sheet.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace prtline {

namespace {

// Each row holds the name, width and height in dots, the logical page's distance from the left
// edge, and the PCL paper code. The order matters: makeTable takes letter and a4 by index, and
// measured falls back to the first row.
constexpr SheetPaper kPapers[] = {
    {"letter", 2550, 3300, 75, 2},
    {"a4", 2480, 3508, 71, 26},
    {"legal", 2550, 4200, 75, 3},
};

constexpr int kMostLabels = 99;  // across or down: far more than any sheet has
constexpr double kSlack = 0.5;   // dots a measure may be over and still count as fitting

// Folds ASCII letters only, so matching does not depend on the locale.
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  std::string s = text;
  // The format always writes a point, which stops this erase before the whole part, so 10.000
  // gives 10 and not 1.
  s.erase(s.find_last_not_of('0') + 1);
  if (s.back() == '.') s.pop_back();
  return s;
}

// Takes the measures in inches and stores them in dots. The last flag only chooses the unit for
// messages, and makeTable fills in the empty name.
LabelSheet inches(int columns, int rows, double w, double h, double px, double py, double left,
                  double top, const SheetPaper& paper) {
  const double d = kDotsPerInch;
  return {"", columns, rows, w * d, h * d, px * d, py * d, left * d, top * d, paper, false};
}

LabelSheet millimetres(int columns, int rows, double w, double h, double px, double py,
                       double left, double top, const SheetPaper& paper) {
  const double d = kDotsPerMm;
  return {"", columns, rows, w * d, h * d, px * d, py * d, left * d, top * d, paper, true};
}

std::vector<NamedSheet> makeTable() {
  const SheetPaper& letter = kPapers[0];
  const SheetPaper& a4 = kPapers[1];
  std::vector<NamedSheet> table = {
      {"letter-3x10", "Letter, 30 address labels 2.625 x 1 in",
       inches(3, 10, 2.625, 1, 2.75, 1, 0.1875, 0.5, letter)},
      {"letter-2x10", "Letter, 20 labels 4 x 1 in",
       inches(2, 10, 4, 1, 4.1875, 1, 0.15625, 0.5, letter)},
      {"letter-2x5", "Letter, 10 shipping labels 4 x 2 in",
       inches(2, 5, 4, 2, 4.1875, 2, 0.15625, 0.5, letter)},
      {"letter-4x20", "Letter, 80 return-address labels 1.75 x 0.5 in",
       inches(4, 20, 1.75, 0.5, 2.05, 0.5, 0.28125, 0.5, letter)},
      {"a4-3x7", "A4, 21 labels 63.5 x 38.1 mm",
       millimetres(3, 7, 63.5, 38.1, 66.04, 38.1, 7.2, 15.15, a4)},
      {"a4-3x8", "A4, 24 labels 70 x 36 mm", millimetres(3, 8, 70, 36, 70, 36, 0, 4.5, a4)},
  };
  for (NamedSheet& n : table) n.sheet.name = n.name;
  return table;
}

// A measure: digits with at most one point, nothing else.
bool readMeasure(std::string_view text, double& value) {
  // from_chars alone would also take a minus sign, an exponent or inf, so other characters are
  // refused first.
  if (text.empty() || text.find_first_not_of("0123456789.") != std::string_view::npos) {
    return false;
  }
  // A second point ends the number early, so 1.2.3 stops after 1.2 and fails the end test; a lone
  // point fails in from_chars itself.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value);
}

bool readCount(std::string_view text, int& value) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return false;
  }
  // Digits too many for an int come back as an error code, so an overflowing count is refused
  // rather than wrapped.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  return ec == std::errc() && end == text.data() + text.size();
}

// "AxB" (or "A,B" for the offset) as two measures.
bool readPair(std::string_view text, char between, double& a, double& b) {
  const std::size_t at = text.find(between);
  return at != std::string_view::npos && readMeasure(text.substr(0, at), a) &&
         readMeasure(text.substr(at + 1), b);
}

std::string sheetNames() {
  std::string names;
  for (const NamedSheet& n : labelSheets()) {
    names += (names.empty() ? "" : ", ") + std::string(n.name);
  }
  return names;
}

// The checks every sheet passes, named or measured.
bool sound(const LabelSheet& s, std::string& why) {
  if (s.height + kSlack < kLineDots) {
    why = "a label " + s.shown(s.height) + " high is smaller than one line (" +
          s.shown(kLineDots) + ")";
    return false;
  }
  if (s.width + kSlack < kColumnDots) {
    why = "a label " + s.shown(s.width) + " wide is narrower than one character (" +
          s.shown(kColumnDots) + ")";
    return false;
  }
  // A pitch equal to the label's size passes: such labels touch without a gap.
  if (s.pitchX + kSlack < s.width || s.pitchY + kSlack < s.height) {
    why = "the pitch " + s.shownSize(s.pitchX, s.pitchY) + " is smaller than the label, " +
          s.shownSize(s.width, s.height);
    return false;
  }
  // The last label has no gap after it, so the far edge is one pitch fewer than the labels, plus
  // one label. For a4-3x8 that is 2 x 70 + 70 = 210 mm, about 2480.3 dots on paper of 2480, which
  // fits only because of the slack.
  const double right = s.left + (s.columns - 1) * s.pitchX + s.width;
  const double bottom = s.top + (s.rows - 1) * s.pitchY + s.height;
  if (s.left < -kSlack || s.top < -kSlack || right > s.paper.width + kSlack ||
      bottom > s.paper.height + kSlack) {
    why = "the labels take " + s.shownSize(right - s.left, bottom - s.top) + " from " +
          s.shownSize(s.left, s.top) + " and do not fit on " + s.paper.name + " paper, " +
          s.shownSize(s.paper.width, s.paper.height);
    return false;
  }
  return true;
}

std::optional<LabelSheet> measured(std::string_view text, std::string_view paperName,
                                   std::string& why) {
  LabelSheet s;
  // The name is taken before the unit is cut off, so messages quote the text with its mm.
  s.name = std::string(text);
  const SheetPaper* paper = sheetPaperNamed(paperName);
  s.paper = paper != nullptr ? *paper : kPapers[0];
  if (text.size() > 2 && sameWord(text.substr(text.size() - 2), "mm")) {
    s.millimetres = true;
    text.remove_suffix(2);
  }
  const std::size_t colon = text.find(':');
  // Looks only before the colon, since the size and the pitch have an x of their own.
  const std::size_t x = text.substr(0, colon).find_first_of("xX");
  const std::size_t at = text.find('@');
  const std::size_t plus = text.find('+');
  // A separator that was not found is npos, the largest value, so the minimum is the nearer one
  // present, or the end of the text.
  const std::size_t sizeEnd = std::min(at, plus);
  const std::size_t pitchEnd = plus;
  const auto malformed = [&] {
    why = "\"" + s.name + "\" is neither a sheet (" + sheetNames() +
          ") nor COLSxROWS:WxH[@PXxPY][+LEFT,TOP]";
    return std::nullopt;
  };
  // Also refuses an @ or + before the colon, or a + before the @; the slice lengths below would
  // otherwise wrap around.
  if (colon == std::string_view::npos || x == std::string_view::npos || sizeEnd < colon ||
      (at != std::string_view::npos && plus != std::string_view::npos && plus < at)) {
    return malformed();
  }
  const double unit = s.millimetres ? kDotsPerMm : kDotsPerInch;
  double w = 0, h = 0;
  if (!readCount(text.substr(0, x), s.columns) ||
      !readCount(text.substr(x + 1, colon - x - 1), s.rows) ||
      !readPair(text.substr(colon + 1, sizeEnd - colon - 1), 'x', w, h)) {
    return malformed();
  }
  if (s.columns < 1 || s.rows < 1 || s.columns > kMostLabels || s.rows > kMostLabels) {
    why = "a sheet has 1 to " + std::to_string(kMostLabels) + " labels across and down, not " +
          std::to_string(s.columns) + " x " + std::to_string(s.rows);
    return std::nullopt;
  }
  // readMeasure lets no sign through but does accept 0, so an empty label is caught here.
  if (!(w > 0) || !(h > 0)) {
    why = "a label of " + number(w) + " x " + number(h) + " has no room";
    return std::nullopt;
  }
  s.width = w * unit;
  s.height = h * unit;
  // Without an @ part the labels touch, so the pitch is the label's own size.
  s.pitchX = s.width;
  s.pitchY = s.height;
  if (at != std::string_view::npos) {
    double px = 0, py = 0;
    if (!readPair(text.substr(at + 1, pitchEnd == std::string_view::npos ? std::string_view::npos
                                                                          : pitchEnd - at - 1),
                  'x', px, py)) {
      return malformed();
    }
    s.pitchX = px * unit;
    s.pitchY = py * unit;
  }
  // Without a + part the grid is centred. 2x5:4x2 on letter covers 8 x 10 in, leaving 0.25 in at
  // the left and 0.5 in at the top. A grid larger than the paper gets a negative margin, which
  // sound refuses beyond its slack.
  const double gridWidth = (s.columns - 1) * s.pitchX + s.width;
  const double gridHeight = (s.rows - 1) * s.pitchY + s.height;
  s.left = (s.paper.width - gridWidth) / 2;
  s.top = (s.paper.height - gridHeight) / 2;
  if (plus != std::string_view::npos) {
    double left = 0, top = 0;
    if (!readPair(text.substr(plus + 1), ',', left, top)) return malformed();
    s.left = left * unit;
    s.top = top * unit;
  }
  // Comes last because it needs the final pitch and offset, whether given or defaulted.
  if (!sound(s, why)) return std::nullopt;
  return s;
}

}  // namespace

std::string LabelSheet::shown(double dots) const {
  return millimetres ? number(dots / kDotsPerMm) + " mm" : number(dots / kDotsPerInch) + " in";
}

std::string LabelSheet::shownSize(double across, double down) const {
  const double unit = millimetres ? kDotsPerMm : kDotsPerInch;
  return number(across / unit) + " x " + number(down / unit) + (millimetres ? " mm" : " in");
}

// Ignores case and outer blanks. The pointer leads into the constant table, so it stays valid; an
// unknown name gives null.
const SheetPaper* sheetPaperNamed(std::string_view name) {
  name = trimmed(name);
  for (const SheetPaper& p : kPapers) {
    if (sameWord(name, p.name)) return &p;
  }
  return nullptr;
}

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<NamedSheet>& labelSheets() {
  static const std::vector<NamedSheet> table = makeTable();
  return table;
}

std::optional<LabelSheet> parseLabelSheet(std::string_view text, std::string_view paperName,
                                          std::string& why) {
  text = trimmed(text);
  // Named sheets are tried first and bring their own paper, so paperName has no effect on them.
  for (const NamedSheet& n : labelSheets()) {
    if (sameWord(text, n.name)) return n.sheet;
  }
  // Without a colon the text was probably meant as a name, so the message says so instead of
  // calling a measure malformed.
  if (text.find(':') == std::string_view::npos) {
    why = "unknown sheet \"" + std::string(text) + "\" (sheets: " + sheetNames() +
          "; or COLSxROWS:WxH[@PXxPY][+LEFT,TOP])";
    return std::nullopt;
  }
  return measured(text, paperName, why);
}

// Numbers labels from 0, across each row and then down. With 24 labels a sheet in 3 columns, n =
// 25 is sheet 1, cell 1: column 1, row 0.
LabelPlace labelPlace(const LabelSheet& sheet, int n) {
  const int per = std::max(sheet.perSheet(), 1);
  LabelPlace p;
  p.sheet = n / per;
  const int cell = n % per;
  p.column = cell % sheet.columns;
  p.row = cell / sheet.columns;
  // Rounds once, from the exact sum, so errors do not add up down the sheet. The last row of
  // a4-3x8 lands at 3030, where adding rounded pitches of 425 to 53 would give 3028.
  p.x = static_cast<int>(std::lround(sheet.left + p.column * sheet.pitchX));
  p.y = static_cast<int>(std::lround(sheet.top + p.row * sheet.pitchY));
  return p;
}

// startAt counts from 1, and the labels before it use up room on the first sheet. With 24 a sheet,
// 21 names from label 5 take 4 + 21 = 25 places, rounded up to 2 sheets.
int sheetsFor(const LabelSheet& sheet, int names, int startAt) {
  if (names <= 0) return 0;
  const int per = std::max(sheet.perSheet(), 1);
  return (startAt - 1 + names + per - 1) / per;
}

// An empty result means the form fits. At 50 dots a line, a label 1 in high (300 dots) takes 6
// lines; a seventh gives the message, in the sheet's own unit.
std::string formMisfit(const LabelSheet& sheet, int lines, int columns) {
  const double height = static_cast<double>(lines) * kLineDots;
  const double width = static_cast<double>(columns) * kColumnDots;
  if (height <= sheet.height + kSlack && width <= sheet.width + kSlack) return "";
  return "the form is " + sheet.shownSize(width, height) + " (" + std::to_string(columns) +
         " columns, " + std::to_string(lines) + " lines); a label is " +
         sheet.shownSize(sheet.width, sheet.height);
}

}  // namespace prtline
