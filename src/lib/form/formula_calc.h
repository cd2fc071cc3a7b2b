// Recalculating formulas into the form text, by the rules both programs share: reading the
// numbers typed into the operand areas, the value of each function, the result's text in
// fixed, currency or percentage format (through FMTNUM) and writing it right-aligned into
// the result area, or stars there when it does not fit. Each result is in the form text
// before the next formula is taken, so a formula can use an earlier one's result.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "lib/form/form_grid.h"
#include "lib/form/formula.h"

namespace form {

// The number some cells show: only ".", the digits and a small "l" (read as "1") count,
// everything else (blanks, "$", ",", "%", "-", letters) is passed over; the number is the
// longest leading part that reads as a decimal ("12.5.3" is 12.5), 0 when there is none.
// So every number read is 0 or more.
double numberInCells(std::string_view cells);

// The number in the area of a form line (columns left..right), or 0 when the area is empty,
// starts outside columns 1..200 or lies on no line of the form (1..lines).
double areaNumber(const FormGrid& text, int lines, int line, int left, int right);

// The formula's value over the form text: "A" the total of its first operand's columns on
// every line from the first line to the second, "S", "M", "D" the difference, product or
// quotient of its two operands; 0 for a division by 0 and for any other function letter.
double formulaValue(const Formula& f, const FormGrid& text, int lines);

// The text a value is written as: "C" currency ($1,500.00), "P" percentage (12.5%), any
// other format letter fixed (1,234.50), with the decimals.
std::string formatResult(double value, char format, int decimals);

// Blanks the formula's result area (result left for |right - left| + 1 cells) and writes text
// so that it ends in the result's right column. A text that would not lie wholly inside the
// area is not written: the area shows "*" in every cell, as a spreadsheet shows a number too
// wide for its column, and the answer is false (the caller beeps). Writing it leftwards over
// the area's edge would overwrite the operands and rules beside it, so that every further
// recalculation read a different form. A result line that is no line of the form (1..lines)
// receives nothing.
bool writeResult(FormGrid& text, int lines, const Formula& f, const std::string& result);

// A formula whose result was not written: its area shows "*".
struct StarredResult {
  int formula = 0;              // 1 for the first formula of the table
  bool operandStarred = false;  // an operand area was starred earlier in the same run;
                                // otherwise its own result was too wide
  bool operator==(const StarredResult&) const = default;
};

// Ctrl-F9 and the list program's recalculation: the formulas in order, up to the first
// unused record. Gives those whose area was starred, in order, one beep each. A formula that
// reads an area starred by an earlier formula of this run is starred too, as its value would
// be a figure nobody sees; stars the user typed are only text and read as nothing.
std::vector<StarredResult> recalculate(FormGrid& text, int lines,
                                       std::span<const Formula> formulas);

}  // namespace form
