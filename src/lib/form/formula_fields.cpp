// The formula table editor's fields: places, typing sets and validity.
#include "lib/form/formula_fields.h"

#include <array>
#include <cmath>

#include "lib/form/formula_calc.h"

namespace form {

namespace {

constexpr std::string_view kDigits = "1234567890";

// Entry i belongs to field i + 1, so the order must follow the field numbers. The columns must
// also agree with the gaps in formulaRow(), or a field would be edited beside the place where the
// list shows it.
constexpr std::array<FormulaFieldLayout, kFormulaFieldCount> kLayouts{{
    {6, 10,
     "1234567890 QWERTYUIOPASDFGHJKLZXCVBNMqwertyuiopasdfghjklzxcvbnm-!@#$%^&*()_+=[]}|':.,<>/?`~"},
    {20, 1, "ASMD"},
    {25, 1, "FCP"},
    {31, 1, "012345"},
    {36, 3, kDigits},
    {41, 3, kDigits},
    {46, 3, kDigits},
    {52, 3, kDigits},
    {57, 3, kDigits},
    {62, 3, kDigits},
    {67, 3, kDigits},
    {72, 3, kDigits},
    {77, 3, kDigits},
}};

// The integer fields 4..13, in field order.
constexpr std::array<int Formula::*, 10> kNumberFields{
    &Formula::decimals,  &Formula::resultLine, &Formula::resultLeft, &Formula::resultRight,
    &Formula::firstLine, &Formula::firstLeft,  &Formula::firstRight, &Formula::secondLine,
    &Formula::secondLeft, &Formula::secondRight};

// The lookup relies on the numeric fields having consecutive numbers in the table's order: field 5
// takes entry 1, resultLine. The label, the two letter fields and unknown numbers give null.
int Formula::*numberField(int field) {
  return field >= kDecimalsField && field <= kSecondRightField
             ? kNumberFields[static_cast<std::size_t>(field - kDecimalsField)]
             : nullptr;
}

bool isLineField(int field) {
  return field == kResultLineField || field == kFirstLineField || field == kSecondLineField;
}

// A number right-aligned in width cells, as the table shows it; "%" and all the digits when it
// is too wide.
std::string rightAligned(int value, std::size_t width) {
  const std::string t = std::to_string(value);
  return t.size() > width ? "%" + t : std::string(width - t.size(), ' ') + t;
}

std::string trimmed(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(' ') - first + 1));
}

}  // namespace

const FormulaFieldLayout& formulaFieldLayout(int field) {
  const bool known = field >= 1 && field <= kFormulaFieldCount;
  return kLayouts[static_cast<std::size_t>(known ? field - 1 : 0)];
}

std::string formulaFieldText(const Formula& f, int field) {
  const auto length = static_cast<std::size_t>(formulaFieldLayout(field).length);
  std::string text;
  switch (field) {
    case kFunctionField: text = std::string(1, f.function); break;
    case kFormatField: text = std::string(1, f.format); break;
    default:
      if (const auto member = numberField(field)) {
        text = rightAligned(f.*member, length);
      } else {
        text = f.label;
      }
  }
  // This also cuts: 1234 in a three-cell field comes from rightAligned() as "%1234" and leaves
  // here as "%12".
  text.resize(length, ' ');
  return text;
}

bool storeFormulaField(Formula& f, int field, std::string_view typed, int lines, int columns) {
  const std::string value = trimmed(typed);
  switch (field) {
    case kFunctionField:
    case kFormatField: {
      const std::string_view valid = field == kFunctionField ? "ASMD" : "FCP";
      // The size test comes first, so an all-blank entry is refused before value[0] is read. Small
      // letters are refused too.
      if (value.size() != 1 || valid.find(value[0]) == std::string_view::npos) return false;
      (field == kFunctionField ? f.function : f.format) = value[0];
      return true;
    }
    default: break;
  }
  const auto number = numberField(field);
  if (number == nullptr) {  // the label takes anything
    // The label is taken from the untrimmed text, so its leading blanks are kept.
    std::string label(typed.substr(0, kFormulaLabelLength));
    label.resize(kFormulaLabelLength, ' ');
    f.label = label;
    return true;
  }
  // Blank text reads as 0, which is valid for the decimals but below the lowest line or column.
  // Halves round up: "12.5" is stored as 13.
  const double v = std::round(numberInCells(value));
  const double low = field == kDecimalsField ? 0 : 1;
  const double high = field == kDecimalsField ? 5 : isLineField(field) ? lines : columns;
  // The range is tested while the value is still a double, because converting one too large for an
  // int would be undefined. On false the record is unchanged.
  if (v < low || v > high) return false;
  f.*number = static_cast<int>(v);
  return true;
}

std::string formulaRow(int number, const Formula& f) {
  // "### \        \    &    &     #    ###  ###  ###   ###  ###  ###  ###  ###  ###"
  std::string label = f.label;
  label.resize(kFormulaLabelLength, ' ');
  std::string row = rightAligned(number, 3) + " " + label + "    " + f.function + "    " +
                    f.format + "     " + rightAligned(f.decimals, 1);
  // One gap stands before each of the nine numbers, the wider ones opening the result, first and
  // second groups. With the row starting at screen column 2, the decimals stand at 31 and four
  // blanks put the result line at 36, as in kLayouts. A number wider than three digits shifts
  // everything after it to the right.
  const char* gaps[] = {"    ", "  ", "  ", "   ", "  ", "  ", "  ", "  ", "  "};
  int k = 0;
  for (int field = kResultLineField; field <= kSecondRightField; ++field) {
    row += gaps[k++];
    row += rightAligned(f.*numberField(field), 3);
  }
  return row;
}

std::string formulaFieldHint(int lines, int columns) {
  return " Enter Only:  Funct(ASMD) Format(FCP) Rows(1-" + std::to_string(lines) +
         ") Columns(1-" + std::to_string(columns) + ") Decimal(0-5)";
}

}  // namespace form
