// Reading operands, calculating, formatting and writing the results of formulas.
#include "lib/form/formula_calc.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cmath>

#include "lib/screen/fmt_num.h"
#include "lib/screen/number_text.h"

namespace form {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The value of a decimal text ("12", "12.", ".5"); 0 when it is none.
double decimalValue(std::string_view text) {
  double v = 0;
  const auto [end, err] = std::from_chars(text.data(), text.data() + text.size(), v);
  // Text after the number is ignored. An empty text or a value out of range gives 0, not an error.
  return err == std::errc() && end != text.data() ? v : 0;
}

// The value of a number text as numberText() writes it (" 12.5", "-3", " 1.5D-12").
double numberTextValue(std::string_view t) {
  std::string s(t);
  // from_chars neither skips blanks nor knows the exponent letter "D", so both are changed before
  // the call.
  s.erase(0, s.find_first_not_of(' '));
  std::replace(s.begin(), s.end(), 'D', 'E');
  return decimalValue(s);
}

std::string doubleText(double value) {
  std::string t = screen::numberText(value, screen::Precision::Double);
  // Only trailing blanks go; a leading one stays and counts as a digit position in the pictures.
  t.erase(t.find_last_not_of(' ') + 1);
  return t;
}

// The picture of a fixed or currency result: a digit position for every character of the
// number text, room for the decimals and the thousands commas, and "," and "." before the
// decimals.
std::string fixedPicture(const std::string& t, bool currency, int decimals) {
  std::string picture = (currency ? "$$" : "") + std::string(t.size(), '#');
  // Without decimals, or with more than the picture has room for, the picture ends in ",." and has
  // no decimal places. Testing for > 0 first keeps a negative number from the cast.
  if (decimals > 0 && static_cast<std::size_t>(decimals) < picture.size()) {
    const auto d = static_cast<std::size_t>(decimals);
    picture.append(d, '#');
    const std::size_t point = t.find('.');
    const std::size_t p = point == std::string::npos ? t.size() : point + 1;
    // About one comma for every three characters up to the point. " 1234.5" with 2 decimals: 7
    // positions + 2 decimals, p = 6 gives 2 commas, so 11 positions, and ",." goes in before the
    // last 2.
    const long commas = std::lround(static_cast<double>(p) / 3.0);
    if (commas > 1) picture.append(static_cast<std::size_t>(commas), '#');
    picture.insert(picture.size() - d, ",.");
  } else {
    picture += ",.";
  }
  return picture;
}

// The picture of a percentage (t is already the value times 100).
std::string percentPicture(const std::string& t, int decimals) {
  const std::size_t point = t.find('.');
  // One position more than stands before the point: " 12.5" with 1 decimal gives "####.#".
  std::string picture(point != std::string::npos && point > 0 ? point + 1 : t.size(), '#');
  if (decimals > 0) picture += "." + std::string(static_cast<std::size_t>(decimals), '#');
  return picture;
}

}  // namespace

// Keeps digits and points and drops everything else, so "$1,234.50" reads as 1234.5. A small "l"
// counts as the digit 1.
double numberInCells(std::string_view cells) {
  std::string kept;
  for (char c : cells) {
    if (c == 'l') {
      kept += '1';
    } else if (isDigit(c) || c == '.') {
      kept += c;
    }
  }
  // Finds the end of the first number, up to a second point: "1.2.3" reads as 1.2.
  std::size_t end = 0;
  while (end < kept.size() && isDigit(kept[end])) ++end;
  if (end < kept.size() && kept[end] == '.') {
    ++end;
    while (end < kept.size() && isDigit(kept[end])) ++end;
  }
  return decimalValue(std::string_view(kept).substr(0, end));
}

double areaNumber(const FormGrid& text, int lines, int line, int left, int right) {
  // An impossible area counts as 0 and is not reported. A right end past column 200 is only cut,
  // in the next line.
  if (right < left || left < 1 || left > kGridColumns || line < 1 || line > lines) return 0;
  const int last = std::min(right, kGridColumns);
  return numberInCells(std::string_view(text.row(line))
                           .substr(static_cast<std::size_t>(left - 1),
                                   static_cast<std::size_t>(last - left + 1)));
}

double formulaValue(const Formula& f, const FormGrid& text, int lines) {
  if (f.function == 'A') {
    double total = 0;
    for (int r = f.firstLine; r <= f.secondLine && r >= 1 && r <= lines; ++r) {
      total += areaNumber(text, lines, r, f.firstLeft, f.firstRight);
    }
    return total;
  }
  const double x = areaNumber(text, lines, f.firstLine, f.firstLeft, f.firstRight);
  const double y = areaNumber(text, lines, f.secondLine, f.secondLeft, f.secondRight);
  switch (f.function) {
    case 'S': return x - y;
    case 'M': return x * y;
    // An empty or zero divisor gives 0 and no division takes place.
    case 'D': return y > 0 ? x / y : 0;
    default: return 0;
  }
}

std::string formatResult(double value, char format, int decimals) {
  std::string t = doubleText(value);
  std::string picture;
  if (format == 'P') {
    // Multiplies the value as its number text shows it, then makes the text anew, so the picture
    // fits the percentage and not the fraction.
    t = doubleText(numberTextValue(t) * 100);
    picture = percentPicture(t, decimals);
  } else {
    picture = fixedPicture(t, format == 'C', decimals);
  }
  // The picture is replaced by the formatted number, which is taken from it below.
  screen::FMTNUM(t, picture);
  std::string result = std::move(picture);
  if (format == 'P') {
    // Drops the zero before the point of a percentage: " 0.50" becomes ".50%".
    if (result.size() > 3 && result.compare(0, 3, " 0.") == 0) result.erase(0, 2);
    result += '%';
  }
  // writeResult places the result by its length, so leading blanks would be written over cells to
  // its left.
  result.erase(0, result.find_first_not_of(' '));
  if (result == ".") return "0";
  if (!result.empty() && result.back() == '.') result.pop_back();
  return result;
}

namespace {

// The cells a result area blanks: result left for |right - left| + 1 cells, within the grid;
// empty when the line is no line of the form or the left column is left of column 1.
struct AreaCells {
  int line = 0;
  int first = 1;
  int last = 0;  // last < first: no cells
};

AreaCells resultCells(const Formula& f, int lines) {
  if (f.resultLine < 1 || f.resultLine > lines || f.resultLeft < 1) return {};
  const long width = std::labs(static_cast<long>(f.resultRight) - f.resultLeft) + 1;
  const long last = std::min<long>(static_cast<long>(f.resultLeft) + width - 1, kGridColumns);
  return {f.resultLine, f.resultLeft, static_cast<int>(last)};
}

// The cells of the form starred by the run so far; a later result written over them clears
// them again.
class StarredCells {
 public:
  void set(const AreaCells& a, bool starred) {
    for (int c = a.first; c <= a.last && a.line >= 1; ++c) {
      rows_[static_cast<std::size_t>(a.line - 1)][static_cast<std::size_t>(c - 1)] = starred;
    }
  }
  // Whether any cell the operand area (line, left..right) reads is starred.
  bool any(int lines, int line, int left, int right) const {
    if (right < left || left < 1 || left > kGridColumns || line < 1 || line > lines) return false;
    const auto& row = rows_[static_cast<std::size_t>(line - 1)];
    for (int c = left; c <= std::min(right, kGridColumns); ++c) {
      if (row[static_cast<std::size_t>(c - 1)]) return true;
    }
    return false;
  }
  bool anyOperand(const Formula& f, int lines) const {
    if (f.function == 'A') {
      for (int r = f.firstLine; r <= f.secondLine && r >= 1 && r <= lines; ++r) {
        if (any(lines, r, f.firstLeft, f.firstRight)) return true;
      }
      return false;
    }
    return any(lines, f.firstLine, f.firstLeft, f.firstRight) ||
           any(lines, f.secondLine, f.secondLeft, f.secondRight);
  }

 private:
  std::array<std::bitset<kGridColumns>, kGridRows> rows_{};
};

void fillArea(FormGrid& text, const AreaCells& a, char c) {
  if (a.last >= a.first) {
    text.replace(a.line, a.first, std::string(static_cast<std::size_t>(a.last - a.first + 1), c));
  }
}

}  // namespace

bool writeResult(FormGrid& text, int lines, const Formula& f, const std::string& result) {
  const AreaCells area = resultCells(f, lines);
  fillArea(text, area, ' ');
  const long start = static_cast<long>(f.resultRight) - static_cast<long>(result.size()) + 1;
  // Without cells of its own (left of column 1) the result only has to start in column 1.
  const long from = f.resultLeft >= 1 ? f.resultLeft : 1;
  if (start < from) {
    fillArea(text, area, '*');
    return false;
  }
  const bool onForm = f.resultLine >= 1 && f.resultLine <= lines;
  if (onForm && start <= kGridColumns) text.replace(f.resultLine, static_cast<int>(start), result);
  return true;
}

std::vector<StarredResult> recalculate(FormGrid& text, int lines,
                                       std::span<const Formula> formulas) {
  std::vector<StarredResult> starred;
  StarredCells stars;
  int k = 0;
  for (const Formula& f : formulas) {
    ++k;
    if (f.unused()) break;
    const AreaCells area = resultCells(f, lines);
    if (stars.anyOperand(f, lines)) {
      fillArea(text, area, '*');
      stars.set(area, true);
      starred.push_back({k, true});
      continue;
    }
    const std::string result = formatResult(formulaValue(f, text, lines), f.format, f.decimals);
    const bool written = writeResult(text, lines, f, result);
    stars.set(area, !written);
    if (!written) starred.push_back({k, false});
  }
  return starred;
}

}  // namespace form
