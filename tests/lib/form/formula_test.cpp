// Formulas: the record's bytes, the table's copy and delete, the editor's field checks, and
// the recalculation of every worked example into a small form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/form/form_grid.h"
#include "lib/form/formula.h"
#include "lib/form/formula_calc.h"
#include "lib/form/formula_fields.h"
#include "support/formula_record.h"

namespace form {
namespace {

using testsupport::Area;
using testsupport::makeFormula;

// The cast makes the signed count the unsigned size that std::string takes; a negative n would
// become a huge length, so callers pass zero or more.
std::string xs(int n) { return std::string(static_cast<std::size_t>(n), 'x'); }

// Line 4 after a result written into columns 11-20 of a line of 30 "x".
std::string inArea(const std::string& result) {
  return xs(10) + std::string(10 - result.size(), ' ') + result + xs(10);
}

// Operands in columns 1-10 of lines 1-3; the result goes to line 4, which holds 30 "x"
// before, so that what is blanked and what is written both show.
struct CalcCase {
  // Printed when a check fails, since the cases run in one loop. line4 is the whole expected line
  // with trailing blanks trimmed, and fits tells whether the run must report no starred result or
  // exactly one.
  const char* what;
  std::vector<std::string> lines;
  Formula formula;
  std::string line4;
  bool fits;
};

TEST(Recalculate, EveryWorkedExample) {
  const Area area{4, 11, 20};
  const Area a1{1, 1, 10}, a2{2, 1, 10};
  const std::vector<CalcCase> cases = {
      {"currency", {"2000", "500"}, makeFormula('S', 'C', 2, area, a1, a2), inArea("$1,500.00"),
       true},
      {"fixed", {"1234.5"}, makeFormula('A', 'F', 2, area, a1, a1), inArea("1,234.50"), true},
      {"small currency", {"24", "2"}, makeFormula('D', 'C', 2, area, a1, a2), inArea("$12.00"),
       true},
      {"percentage with a decimal", {"1", "8"}, makeFormula('D', 'P', 1, area, a1, a2),
       inArea("12.5%"), true},
      {"percentage without decimals", {"1", "2"}, makeFormula('D', 'P', 0, area, a1, a2),
       inArea("50%"), true},
      {"column total of $1,200.00, 300 and nothing", {"$1,200.00", "300", ""},
       makeFormula('A', 'F', 0, area, {1, 1, 10}, {3, 0, 0}), inArea("1,500"), true},
      {"-25 reads as 25", {"-25", "1"}, makeFormula('M', 'F', 0, area, a1, a2), inArea("25"),
       true},
      {"12.5.3 reads as 12.5", {"12.5.3", "1"}, makeFormula('M', 'F', 1, area, a1, a2),
       inArea("12.5"), true},
      {"a small l reads as 1", {"l0", "1"}, makeFormula('M', 'F', 0, area, a1, a2),
       inArea("10"), true},
      {"a 50% operand reads 50", {"50%", "2"}, makeFormula('M', 'F', 0, area, a1, a2),
       inArea("100"), true},
      {"too wide for a three-cell area: the area starred", {"1234.5"},
       makeFormula('A', 'F', 2, {4, 18, 20}, a1, a1), xs(17) + "***" + xs(10), false},
      {"division by zero gives 0", {"5", ""}, makeFormula('D', 'C', 2, area, a1, a2),
       inArea("$0.00"), true},
      {"rounded currency", {"1234.567", "1"}, makeFormula('M', 'C', 2, area, a1, a2),
       inArea("$1,234.57"), true},
      {"a negative difference", {"5", "30"}, makeFormula('S', 'F', 0, area, a1, a2),
       inArea("-25"), true},
      {"an unknown function gives 0", {"5", "3"}, makeFormula('X', 'F', 0, area, a1, a2),
       inArea("0"), true},
      {"too wide to start in column 1: the area starred", {"1234.5"},
       makeFormula('A', 'F', 2, {4, 1, 5}, a1, a1), "*****" + xs(25), false},
      {"left right of right: the cells blanked from left on are starred", {"7"},
       makeFormula('A', 'F', 0, {4, 20, 18}, a1, a1), xs(19) + "***" + xs(8), false},
  };
  for (const CalcCase& c : cases) {
    FormGrid text;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      text.assignRow(static_cast<int>(i) + 1, c.lines[i]);
    }
    text.assignRow(4, xs(30));
    const Formula only[] = {c.formula};
    const std::vector<StarredResult> starred = recalculate(text, 10, only);
    EXPECT_EQ(text.trimmedRow(4), c.line4) << c.what;
    EXPECT_EQ(starred.size(), c.fits ? 0u : 1u) << c.what;
  }
}

// The rows of a grid that differ from another's, as "line: text" for a readable failure.
std::vector<std::string> differingRows(const FormGrid& a, const FormGrid& b) {
  // Whole rows are compared, trailing cells included, but the text reported is a's. The grid under
  // test therefore goes first and the expected one second.
  std::vector<std::string> rows;
  for (int r = 1; r <= kGridRows; ++r) {
    if (a.row(r) != b.row(r)) rows.push_back(std::to_string(r) + ": " + a.trimmedRow(r));
  }
  return rows;
}

TEST(Recalculate, AResultTooWideForItsAreaStarsTheAreaAndNothingElse) {
  // The operands between column rules (code 179) on lines 1 and 2; line 4 holds rules and
  // "x" around the result area, which ends in column 30. Every kind and format, in an area one
  // cell short of the result, one cell wide, and a middle width; the result's own width fits.
  const std::string rule(1, static_cast<char>(179));
  // As text these are the operands in the form; the doubles below repeat the same numbers, so the
  // expected text comes from formatResult and not from a second hand-written table. S and D take y
  // first: 999999.99 - 99999 and 999999.99 / 99999.
  const std::string x = "99999", y = "999999.99";
  struct Kind {
    char function;
    double value;
  } kinds[] = {{'A', 99999 + 999999.99}, {'S', 999999.99 - 99999}, {'M', 99999 * 999999.99},
               {'D', 999999.99 / 99999}};
  for (const Kind& kind : kinds) {
    for (const char format : {'F', 'C', 'P'}) {
      // The width is measured for each kind and format. For 'A' with 'F' the text is
      // "1,099,998.99", 12 characters, so the widths tried are 11, 1, 6 and 12, and only the last
      // fits.
      const int len = static_cast<int>(formatResult(kind.value, format, 2).size());
      for (const int width : {len - 1, 1, len / 2, len}) {
        const std::string what = std::string(1, kind.function) + format + " width " +
                                 std::to_string(width) + " of " + std::to_string(len);
        FormGrid text;
        // The rule in column 1 moves the operands to column 2. y fills columns 2-10, but x ends in
        // column 6, so its closing rule in column 7 lies inside the operand area and must be
        // skipped when the number is read.
        text.assignRow(1, rule + (kind.function == 'S' || kind.function == 'D' ? y : x) + rule);
        text.assignRow(2, rule + (kind.function == 'S' || kind.function == 'D' ? x : y) + rule);
        text.assignRow(4, rule + xs(38) + rule);
        // The right edge stays at column 30 and the left one moves: width 12 gives columns 19-30,
        // width 1 gives column 30 alone.
        const Area area{4, 31 - width, 30};
        // The total needs just the last line, 2, from its second area, while the other functions
        // need a full second operand there.
        const Formula only[] = {kind.function == 'A'
                                    ? makeFormula('A', format, 2, area, {1, 2, 10}, {2, 0, 0})
                                    : makeFormula(kind.function, format, 2, area, {1, 2, 10},
                                                  {2, 2, 10})};
        // Copied before the run and then changed in the result area only, so a star or blank
        // written one cell outside it shows up as a differing row.
        FormGrid expected = text;
        const bool fits = width >= len;
        expected.replace(4, area.left,
                         fits ? formatResult(kind.value, format, 2)
                              : std::string(static_cast<std::size_t>(width), '*'));
        const auto starred = recalculate(text, 10, only);
        EXPECT_EQ(differingRows(text, expected), std::vector<std::string>{}) << what;
        EXPECT_EQ(starred.size(), fits ? 0u : 1u) << what;
        // Nothing the formula reads has changed, so a second run gives the same form.
        const FormGrid first = text;
        // The area already holds the first run's stars or number here. They must be replaced
        // without a trace, and the list of starred results must come out the same too.
        EXPECT_EQ(recalculate(text, 10, only), starred) << what;
        EXPECT_EQ(differingRows(text, first), std::vector<std::string>{}) << what;
      }
    }
  }
}

TEST(Recalculate, AFormulaReadingAStarredAreaIsStarredButTypedStarsAreText) {
  // Qty x Price into the amount (too wide), the total of the amounts, a formula over a cell
  // where the user typed "***", and a later amount that fits written over the starred one.
  FormGrid text;
  // The second operand starts in column 11 on both lines, which is where the areas {1, 11, 19} and
  // {2, 11, 19} begin.
  text.assignRow(1, "99999     999999.99");
  text.assignRow(2, "***       2");
  const std::vector<Formula> table = {
      makeFormula('M', 'C', 2, {3, 1, 8}, {1, 1, 5}, {1, 11, 19}),   // 1: starred
      makeFormula('A', 'C', 2, {4, 1, 12}, {3, 1, 8}, {3, 0, 0}),    // 2: reads 1's stars
      makeFormula('M', 'F', 0, {5, 1, 8}, {2, 1, 5}, {2, 11, 19}),   // 3: "***" reads 0
      makeFormula('S', 'F', 0, {6, 1, 8}, {4, 1, 12}, {5, 1, 8}),    // 4: reads 2's stars
      makeFormula('M', 'F', 0, {3, 1, 8}, {2, 11, 19}, {2, 11, 19}), // 5: 4 over 1's stars
      makeFormula('A', 'F', 0, {7, 1, 8}, {3, 1, 8}, {3, 0, 0}),     // 6: reads 5's result
  };
  // Formulas are numbered from 1. The flag is false where the result itself was too wide and true
  // where an operand was a starred area. Formulas 3, 5 and 6 must be absent.
  const std::vector<StarredResult> expected = {{1, false}, {2, true}, {4, true}};
  FormGrid again = text;
  EXPECT_EQ(recalculate(text, 10, table), expected);
  EXPECT_EQ(text.trimmedRow(3), "       4");
  EXPECT_EQ(text.trimmedRow(4), "************");
  EXPECT_EQ(text.trimmedRow(5), "       0");
  EXPECT_EQ(text.trimmedRow(6), "********");
  EXPECT_EQ(text.trimmedRow(7), "       4");
  // A second run over the result of the first gives the same form.
  again = text;
  recalculate(again, 10, table);
  EXPECT_EQ(differingRows(again, text), std::vector<std::string>{});
}

TEST(Recalculate, ResultsChainAndStopAtTheFirstUnusedRecord) {
  FormGrid text;
  text.assignRow(1, "3");
  text.assignRow(2, "4");
  std::vector<Formula> table = {
      makeFormula('M', 'F', 0, {3, 1, 5}, {1, 1, 5}, {2, 1, 5}),  // 12 into line 3
      makeFormula('A', 'F', 0, {4, 1, 5}, {1, 1, 5}, {3, 0, 0}),  // 3 + 4 + 12
      unusedFormula(),
      makeFormula('A', 'F', 0, {5, 1, 5}, {1, 1, 5}, {1, 0, 0}),  // never reached
  };
  EXPECT_TRUE(recalculate(text, 10, table).empty());
  EXPECT_EQ(text.trimmedRow(3), "   12");
  EXPECT_EQ(text.trimmedRow(4), "   19");
  EXPECT_EQ(text.trimmedRow(5), "");
}

TEST(Recalculate, OperandsAndResultsOutsideTheFormsLinesAreNotUsed) {
  FormGrid text;
  text.assignRow(1, "5");
  text.assignRow(3, "7");  // below a 2-line form: never part of it
  const Formula outside[] = {
      makeFormula('A', 'F', 0, {2, 1, 5}, {0, 1, 5}, {1, 0, 0}),    // starts at line 0: stops
      makeFormula('S', 'F', 0, {3, 1, 5}, {1, 1, 5}, {3, 1, 5}),    // result line 3: not written
  };
  recalculate(text, 2, outside);
  EXPECT_EQ(text.trimmedRow(2), "    0");
  EXPECT_EQ(text.trimmedRow(3), "7");
  // The second argument is the form's line count: the same cells read 0 in a 2-line form and 7 in
  // a 3-line one.
  EXPECT_EQ(areaNumber(text, 2, 3, 1, 5), 0);
  EXPECT_EQ(areaNumber(text, 3, 3, 1, 5), 7);
  EXPECT_EQ(areaNumber(text, 3, 3, 5, 1), 0);   // left right of right
  EXPECT_EQ(areaNumber(text, 3, 3, 201, 300), 0);
}

// A percentage is the value times 100, so 0.125 with one decimal gives "12.5%". A zero in format F
// loses its decimals, a fraction below one has no leading zero (".5%"), and the minus sign stands
// before the dollar sign.
TEST(FormatResult, FormatsThroughThePictures) {
  struct Case {
    double value;
    char format;
    int decimals;
    const char* text;
  } cases[] = {
      {1500, 'C', 2, "$1,500.00"}, {1234.5, 'F', 2, "1,234.50"}, {12, 'C', 2, "$12.00"},
      {0.125, 'P', 1, "12.5%"},    {0.5, 'P', 0, "50%"},          {1500, 'F', 0, "1,500"},
      {0.005, 'P', 1, ".5%"},      {0, 'F', 2, "0"},
      {1234567.891, 'F', 2, "1,234,567.89"},
      {-12.5, 'C', 1, "-$12.5"},   {0.07, 'P', 0, "7%"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(formatResult(c.value, c.format, c.decimals), c.text)
        << c.value << " " << c.format << c.decimals;
  }
}

// Other characters are dropped, the minus sign and blanks among them, so " - 2 5 " reads as 25. A
// second point ends the number. Two hundred nines are too many digits for a double and round to
// 1e200.
TEST(NumberInCells, KeepsDigitsPointsAndSmallL) {
  EXPECT_EQ(numberInCells("$1,200.00"), 1200);
  EXPECT_EQ(numberInCells(" - 2 5 "), 25);
  EXPECT_EQ(numberInCells("12.5.3"), 12.5);
  EXPECT_EQ(numberInCells("l0"), 10);
  EXPECT_EQ(numberInCells("L0"), 0);  // a capital L is a letter
  EXPECT_EQ(numberInCells(".5"), 0.5);
  EXPECT_EQ(numberInCells("."), 0);
  EXPECT_EQ(numberInCells(""), 0);
  EXPECT_EQ(numberInCells(std::string(200, '9')), 1e200);
}

TEST(FormulaRecord, BytesGoBackUnchanged) {
  // Values no form could use, such as line -4 and column 32767, are deliberate: the record must
  // carry them through without checking or clamping.
  Formula f = makeFormula('D', 'P', 3, {60, 70, 79}, {1, 2, 3}, {-4, 300, 32767});
  f.label = "TOTAL     ";
  f.spareAfterResult = "abcdefgh";
  const std::string bytes = encodeFormula(f);
  ASSERT_EQ(bytes.size(), kFormulaRecordSize);
  // The label takes ten bytes, with function and format right after it. The 16-bit numbers follow,
  // with the result line at byte 14 and the second line at 34; -4 is 0xFFFC, stored as FC FF.
  EXPECT_EQ(bytes.substr(0, 12), "TOTAL     DP");
  EXPECT_EQ(static_cast<unsigned char>(bytes[14]), 60);
  EXPECT_EQ(static_cast<unsigned char>(bytes[34]), 0xFC);  // -4, low byte first
  EXPECT_EQ(static_cast<unsigned char>(bytes[35]), 0xFF);
  EXPECT_EQ(bytes.substr(20, 8), "abcdefgh");
  const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
  // The span has a fixed extent, so its count must equal kFormulaRecordSize; the size assertion
  // above has to come first.
  EXPECT_EQ(decodeFormula(std::span<const std::uint8_t, kFormulaRecordSize>(raw, 48)), f);

  const std::string unused = encodeFormula(unusedFormula());
  EXPECT_EQ(unused, "@" + std::string(47, ' '));
  EXPECT_TRUE(unusedFormula().unused());
}

TEST(FormulaTable, AddsUpToAHundred) {
  FormulaTable t;
  EXPECT_EQ(t.count(), 0);
  EXPECT_TRUE(t.record(1).unused());
  // Asserted, not expected, because the checks for a full table mean nothing if an earlier add
  // failed. Once full, both add and duplicate refuse and the count stays put.
  for (int k = 1; k <= kMaxFormulas; ++k) ASSERT_TRUE(t.add(Formula{})) << k;
  EXPECT_TRUE(t.full());
  EXPECT_FALSE(t.add(Formula{}));
  EXPECT_FALSE(t.duplicate(1));
  EXPECT_EQ(t.count(), kMaxFormulas);
}

TEST(FormulaTable, CopyInsertsAfterAndDeleteCloses) {
  FormulaTable t;
  for (char c : {'A', 'S', 'M'}) {
    Formula f;
    f.function = c;
    t.add(f);
  }
  // A S M becomes A S S M: the copy takes place 3 and M moves to 4.
  ASSERT_TRUE(t.duplicate(2));
  ASSERT_EQ(t.count(), 4);
  EXPECT_EQ(t.record(2), t.record(3));
  EXPECT_EQ(t.record(3).function, 'S');
  EXPECT_EQ(t.record(4).function, 'M');

  // S S M remains. Closing the gap leaves the old last record in place 4 with just its label
  // overwritten, so whether a record is in use must be judged by the label and not by the
  // function.
  t.remove(1);
  EXPECT_EQ(t.count(), 3);
  EXPECT_EQ(t.record(1).function, 'S');
  EXPECT_EQ(t.record(3).function, 'M');
  EXPECT_EQ(t.record(4).label, "@         ");
  EXPECT_EQ(t.record(4).function, 'M');  // only the label marks it unused

  FormulaTable one;
  one.add(Formula{});
  one.remove(1);
  EXPECT_EQ(one.count(), 0);
  EXPECT_TRUE(one.inUse().empty());
  EXPECT_FALSE(one.duplicate(1));  // nothing to copy
}

TEST(FormulaFields, ValidValuesAreStoredAndInvalidOnesRefused) {
  struct Case {
    int field;
    const char* typed;
    bool valid;
  } cases[] = {
      {kFunctionField, "S", true},  {kFunctionField, "X", false}, {kFunctionField, " ", false},
      {kFormatField, "P", true},    {kFormatField, "A", false},   {kDecimalsField, "5", true},
      {kDecimalsField, "6", false}, {kResultLineField, " 60", true},
      {kResultLineField, "61", false}, {kResultLineField, "0", false},
      {kResultLineField, "", false}, {kSecondRightField, "80", true},
      {kSecondRightField, "81", false}, {kFirstLeftField, "1", true},
  };
  for (const Case& c : cases) {
    Formula f;
    // 60 and 80 are the form's lines and columns, the upper limits for line and column fields. A
    // leading blank is accepted (" 60"), an empty number is not. Each case starts from a fresh
    // Formula, so a refused value must leave it equal to the default.
    EXPECT_EQ(storeFormulaField(f, c.field, c.typed, 60, 80), c.valid) << c.field << c.typed;
    if (!c.valid) {
      EXPECT_EQ(f, Formula{}) << "nothing stored " << c.field << c.typed;
    }
  }
  Formula f;
  EXPECT_TRUE(storeFormulaField(f, kLabelField, "Net Total of all", 60, 80));
  // Cut to the label's ten cells, which here end in the blank after "Total". Numbers go the other
  // way: 7 is shown padded to three cells.
  EXPECT_EQ(f.label, "Net Total ");
  EXPECT_TRUE(storeFormulaField(f, kResultRightField, " 7", 60, 80));
  EXPECT_EQ(f.resultRight, 7);
  EXPECT_EQ(formulaFieldText(f, kResultRightField), "  7");
  EXPECT_EQ(formulaFieldText(f, kLabelField), "Net Total ");
  EXPECT_TRUE(storeFormulaField(f, kFunctionField, "D", 60, 80));
  EXPECT_EQ(formulaFieldText(f, kFunctionField), "D");
  EXPECT_TRUE(storeFormulaField(f, kFirstLineField, "60", 60, 80));
  EXPECT_EQ(formulaFieldText(f, kFirstLineField), " 60");
}

TEST(FormulaFields, TheListRowPutsEachFieldWhereItIsEdited) {
  Formula f = makeFormula('D', 'P', 3, {60, 70, 79}, {1, 2, 3}, {4, 5, 200});
  f.label = "NET TOTAL ";
  const std::string row = formulaRow(12, f);
  ASSERT_EQ(row.size(), 78u);
  EXPECT_EQ(row.substr(0, 4), " 12 ");
  for (int field = kLabelField; field <= kSecondRightField; ++field) {
    const FormulaFieldLayout& at = formulaFieldLayout(field);
    // The row starts in screen column 2; the editor's start value stands where the row shows it.
    const auto from = static_cast<std::size_t>(at.column - 2);
    EXPECT_EQ(row.substr(from, static_cast<std::size_t>(at.length)), formulaFieldText(f, field))
        << field;
  }
  f.firstLine = 1000;
  // Four digits do not fit the three cells of a line number, so the row shows the number whole
  // behind a "%" and does not cut it.
  EXPECT_NE(formulaRow(1, f).find("%1000"), std::string::npos);
}

TEST(FormulaFields, PlacesAndHint) {
  EXPECT_EQ(formulaFieldLayout(kLabelField).column, 6);
  EXPECT_EQ(formulaFieldLayout(kLabelField).length, 10);
  EXPECT_EQ(formulaFieldLayout(kSecondRightField).column, 77);
  EXPECT_EQ(formulaFieldLayout(kFunctionField).allowed, "ASMD");
  // The row and column limits in the hint come from the two arguments, so they agree with the
  // limits passed to storeFormulaField when both get the same form size.
  EXPECT_EQ(formulaFieldHint(60, 80),
            " Enter Only:  Funct(ASMD) Format(FCP) Rows(1-60) Columns(1-80) Decimal(0-5)");
}

}  // namespace
}  // namespace form
