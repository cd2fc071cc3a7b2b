// The thirteen fields of a formula record as the formula table's editor shows and edits them
// (Ctrl-F2, Alt-E): where each stands on the record's row, how long it is, what may be typed
// and which values are valid. The editor is a loop over these: show formulaFieldText(),
// edit it, hand the typed text to storeFormulaField(), and on false sound the tone and show
// formulaFieldHint().
#pragma once

#include <string>
#include <string_view>

#include "lib/form/formula.h"

namespace form {

inline constexpr int kFormulaFieldCount = 13;

// Field numbers 1..13 in editing order.
enum FormulaFieldNumber {
  kLabelField = 1,
  kFunctionField,
  kFormatField,
  kDecimalsField,
  kResultLineField,
  kResultLeftField,
  kResultRightField,
  kFirstLineField,
  kFirstLeftField,
  kFirstRightField,
  kSecondLineField,
  kSecondLeftField,
  kSecondRightField,
};

struct FormulaFieldLayout {
  int column;              // screen column on the record's row
  int length;              // cells
  std::string_view allowed;  // the characters that may be typed (letters raised on typing)
};

// Field 1..13 (another number gives field 1).
const FormulaFieldLayout& formulaFieldLayout(int field);

// The field's start value, as long as the field: the label as it is, the letters, and the
// numbers right-aligned (" 12").
std::string formulaFieldText(const Formula& f, int field);

// Stores the typed text in the field when its value is valid for a form of lines and columns
// and tells whether it was: the label takes anything (padded or cut to 10); the function is
// A, S, M or D; the format F, C or P; decimals 0-5; lines 1..lines; columns 1..columns.
// Numbers are read as their leading digits (blanks ignored) and rounded to integers.
bool storeFormulaField(Formula& f, int field, std::string_view typed, int lines, int columns);

// The record's row of the table list (from screen column 2, 78 characters): its number,
// label, function, format, decimals and the nine lines and columns, each field where the
// editor edits it. A number too wide for its place shows "%" and all its digits.
std::string formulaRow(int number, const Formula& f);

// The hint after an invalid value.
std::string formulaFieldHint(int lines, int columns);

}  // namespace form
