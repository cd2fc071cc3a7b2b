// Ctrl-F1, Ctrl-F9 and Ctrl-F2 through the designer: pointing at the result and the operands
// with the messages of each step, Esc at every step, the full table; the results written into
// the form and the stars and beep for one that does not fit; the table window with its scanning keys,
// copy, delete and the field editor refusing an invalid value.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "form_commands_run.h"
#include "lib/form/formula_calc.h"
#include "lib/form/formula_fields.h"

namespace tebtest {
namespace {

// Line 5, column 1 when Ctrl-F1 is pressed: the result is pointed at on line 5 (right side at
// column 20, left side at column 10), the first operand on line 2, columns 10-14, the second
// on line 3, columns 10-14.
const std::string kPointing =
    "Down*4 Ctrl-F1 'm' 'c' '2' Right*19 Enter Right*9 Enter Up*3 Right*9 Enter Right*4 Enter "
    "Up*2 Right*9 Enter Right*4 Enter";
const auto kOperands = withLines({"", "         1500", "         l"});

TEST(AddFormula, PointingMakesTheRecord) {
  FormCommandsRun run(kPointing, kOperands);
  ASSERT_EQ(run.designer.formulas.count(), 1);
  EXPECT_EQ(run.designer.formulas.record(1),
            makeFormula('M', 'C', 2, {5, 10, 20}, {2, 10, 14}, {3, 10, 14}));
  EXPECT_EQ(run.designer.formulas.record(1).label, std::string(10, ' '));
  // The cursor is back where Ctrl-F1 was pressed.
  EXPECT_EQ(run.designer.view.line, 5);
  EXPECT_EQ(run.designer.view.column, 1);
  EXPECT_EQ(run.last().cursor.row, 6);
}

TEST(AddFormula, TheBoxesAndThePointingMessages) {
  FormCommandsRun run(kPointing, kOperands);
  for (const std::string title :
       {"Add, Subtract, Multiply, Divide?", "Format: Fixed, Currency, Percentage",
        "Number of Decimal Places (0-5)"}) {
    EXPECT_NE(run.frameWith(9, 22, title), nullptr) << title;
  }
  EXPECT_NE(run.frameWith(12, 22, "Press  A, S, M or D -->"), nullptr);
  EXPECT_NE(run.frameWith(12, 22, "Press  0, 1, 2, 3, 4 or 5 -->"), nullptr);
  const std::string align =
      "Please align the number.  Press: <cr> = done  [Esc] = cancel.  Move cursor to  ";
  const platform::Frame* right =
      run.frameWith(25, 2, "column where RIGHT SIDE of the number must line up.");
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(right->row(24, 2, 80), align);
  EXPECT_EQ(right->attr(24, 2), run.designer.colours.reverse());
  const platform::Frame* left =
      run.frameWith(25, 2, "LEFT SIDE column.  Total width erased before calculations.");
  ASSERT_NE(left, nullptr);
  EXPECT_EQ(left->row(24, 2, 80), align);
  for (const std::string which : {"1ST", "2ND"}) {
    const platform::Frame* f =
        run.frameWith(24, 2,
                      "Move cursor to LEFT side of " + which +
                          " number; press <cr>.  Expand hilite to cover #. ");
    ASSERT_NE(f, nullptr) << which;
    EXPECT_EQ(f->row(25, 2, 65),
              "Be sure to include space for widest possible #." + std::string(17, ' '));
  }
}

TEST(AddFormula, AColumnTotalHasOneOperandOverTheLinesToAdd) {
  FormCommandsRun run(
      "Down*4 Ctrl-F1 'A' 'F' '0' Right*9 Enter Enter Up*4 Enter Right*9 Down*2 Enter Ctrl-F9",
      withLines({"$1,200.00", "300", ""}));
  ASSERT_EQ(run.designer.formulas.count(), 1);
  EXPECT_EQ(run.designer.formulas.record(1),
            makeFormula('A', 'F', 0, {5, 1, 10}, {1, 1, 10}, {3, 1, 10}));
  const std::string total = form::formatResult(1500, 'F', 0);
  EXPECT_EQ(run.designer.doc.text.row(5).substr(0, 11),
            std::string(10 - total.size(), ' ') + total + " ");
  EXPECT_EQ(run.frameWith(24, 2, "Move cursor to LEFT side of 2ND"), nullptr);
}

TEST(AddFormula, ALeftSideRightOfTheRightSideIsAskedAgain) {
  FormCommandsRun run(
      "Ctrl-F1 'S' 'F' '0' Right*4 Enter Right*6 Enter Right*2 Enter Enter Enter Enter Enter");
  ASSERT_EQ(run.designer.formulas.count(), 1);
  EXPECT_EQ(run.designer.formulas.record(1).resultLeft, 3);
  EXPECT_EQ(run.designer.formulas.record(1).resultRight, 5);
}

TEST(AddFormula, EscAtAnyStepAddsNothing) {
  const std::string steps = "Ctrl-F1 'S' 'F' '1' Enter Enter Down Enter Enter Down*2 Enter Enter";
  // Cut the script before each of its keys and press Esc there.
  std::vector<std::string> keys;
  std::string sofar;
  for (std::size_t at = 0; at != std::string::npos;) {
    const std::size_t next = steps.find(' ', at);
    sofar += steps.substr(at, next == std::string::npos ? std::string::npos : next - at);
    keys.push_back(sofar + " Esc Right");
    sofar += " ";
    at = next == std::string::npos ? next : next + 1;
  }
  keys.pop_back();  // the whole script adds the formula
  for (const std::string& k : keys) {
    FormCommandsRun run(k);
    EXPECT_EQ(run.designer.formulas.count(), 0) << k;
    // The cursor is where it was, and the Right after Esc moves it in the edit loop.
    EXPECT_EQ(run.designer.view.line, 1) << k;
    EXPECT_EQ(run.designer.view.column, 2) << k;
  }
  FormCommandsRun whole(steps);
  EXPECT_EQ(whole.designer.formulas.count(), 1);
  EXPECT_EQ(whole.designer.formulas.record(1),
            makeFormula('S', 'F', 1, {1, 1, 1}, {2, 1, 1}, {3, 1, 1}));
}

TEST(AddFormula, AFullTableIsRefused) {
  FormCommandsRun run("Ctrl-F1", [](teb::Designer& d) {
    for (int k = 0; k < 100; ++k)
      d.formulas.add(makeFormula('A', 'F', 0, {1, 1, 5}, {2, 1, 5}, {3, 1, 5}));
  });
  EXPECT_EQ(rowText(run.last(), 9, 22, 59), "Sorry.  Form already has 100 formulas.");
  EXPECT_EQ(rowText(run.last(), 12, 22, 52), "Press any key to continue. . . ");
}

TEST(Recalculate, ResultsAreWrittenRightAlignedAndAMisfitBeeps) {
  FormCommandsRun run(kPointing + " Ctrl-F9", withLines({"", "         1500", "         l", "",
                                                         "xxxxxxxxxxxxxxxxxxxxxxxx"}));
  EXPECT_EQ(run.designer.doc.text.row(5).substr(0, 24), "xxxxxxxxx  $1,500.00xxxx");
  EXPECT_EQ(run.beeps(), 0);
  // The second and third do not fit their areas: the area shows stars, one beep each; the
  // fourth uses the first one's result.
  FormCommandsRun misfit("Ctrl-F9", [](teb::Designer& d) {
    withLines({"1500", "1", "", "", "xyz", "xyz"})(d);
    d.formulas.add(makeFormula('M', 'C', 2, {4, 1, 12}, {1, 1, 4}, {2, 1, 4}));
    d.formulas.add(makeFormula('M', 'C', 2, {5, 1, 3}, {1, 1, 4}, {2, 1, 4}));
    d.formulas.add(makeFormula('M', 'C', 2, {6, 2, 3}, {1, 1, 4}, {2, 1, 4}));
    d.formulas.add(makeFormula('A', 'P', 0, {7, 1, 10}, {4, 1, 12}, {4, 1, 12}));
  });
  EXPECT_EQ(misfit.beeps(), 2);
  EXPECT_EQ(misfit.designer.doc.text.trimmedRow(4), "   $1,500.00");
  EXPECT_EQ(misfit.designer.doc.text.trimmedRow(5), "***");
  EXPECT_EQ(misfit.designer.doc.text.trimmedRow(6), "x**");
  const std::string percent = form::formatResult(1500, 'P', 0);
  EXPECT_EQ(misfit.designer.doc.text.trimmedRow(7),
            std::string(10 - percent.size(), ' ') + percent);
}

TEST(Recalculate, AnInvoiceTooBigForItsAmountKeepsTheFormAsItWas) {
  // Qty x Price into the amount between column rules, the total of the amounts below: the
  // amount does not fit, so it and the total show stars; the Price and the rules stay, and a
  // second Ctrl-F9 gives the same screen.
  const auto invoice = [](teb::Designer& d) {
    withLines({"│99999│999999.99│         │", "│     │         │         │",
               "│     │   Total │         │"})(d);
    d.formulas.add(makeFormula('M', 'C', 2, {1, 18, 26}, {1, 2, 6}, {1, 8, 16}));
    d.formulas.add(makeFormula('A', 'C', 2, {3, 18, 26}, {1, 18, 26}, {2, 0, 0}));
  };
  FormCommandsRun run("Ctrl-F9 Ctrl-F9", invoice);
  EXPECT_EQ(run.beeps(), 4);
  const std::vector<platform::Frame>& frames = run.frames();
  ASSERT_GE(frames.size(), 3u);
  const platform::Frame& once = frames[frames.size() - 2];
  const platform::Frame& twice = frames.back();
  EXPECT_EQ(once.rowUtf8(2, 1, 27), "│99999│999999.99│*********│");
  EXPECT_EQ(once.rowUtf8(4, 1, 27), "│     │   Total │*********│");
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(twice.row(row, 1, 80), once.row(row, 1, 80)) << row;
  }
}

// A table of n formulas: record k has k as its result line and a label naming it.
FormCommandsRun::Setup withFormulas(int n) {
  return [n](teb::Designer& d) {
    for (int k = 1; k <= n; ++k) {
      form::Formula f = makeFormula('A', 'F', 2, {k, 1, 5}, {1, 2, 3}, {2, 4, 6});
      f.label = ("REC " + std::to_string(k) + "      ").substr(0, 10);
      d.formulas.add(f);
    }
  };
}

TEST(FormulaTable, WithoutFormulasItSaysSo) {
  FormCommandsRun run("Ctrl-F2");
  EXPECT_EQ(rowText(run.last(), 13, 20, 61), "No formulas to edit.     Press a key . . .");
  EXPECT_EQ(rowText(run.last(), 2, 1, 2), "┌─");
  FormCommandsRun back("Ctrl-F2 'x' Right");
  EXPECT_EQ(back.last().cursor.col, 2);
}

TEST(FormulaTable, TheWindowListsTheRecords) {
  FormCommandsRun run("Ctrl-F2", withFormulas(3));
  const platform::Frame& f = run.last();
  EXPECT_EQ(
      rowText(f, 3, 2, 79),
      std::string(16, ' ') + "┌────── Formula   Itself ──────┐  ┌Start / 1st┐  ┌─End / 2nd─┐");
  EXPECT_EQ(f.attr(3, 2), 112);
  EXPECT_EQ(rowText(f, 4, 2, 79),
            "  # Label       Funct Fmt Decimal Row Left Right  Row  Left Rht  Row  Left Rht");
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(f.row(4 + k, 2, 79), form::formulaRow(k, run.designer.formulas.record(k))) << k;
  }
  EXPECT_EQ(rowText(f, 8, 2, 79), std::string(78, ' '));
  EXPECT_EQ(rowText(f, 25, 3, 78),
            "Up/Dn/PgUp/PgDn/Home/End = Scan  Alt-C=Copy Alt-D=Delete Alt-E=Edit Esc=Exit");
  EXPECT_EQ(rowText(f, 2, 68, 76), " 1 of 3 ─");
  EXPECT_EQ(f.cursor.row, 5);
  EXPECT_EQ(f.cursor.col, 17);
}

TEST(FormulaTable, TheScanningKeys) {
  struct Case {
    std::string keys;
    int current;
    int first;
  };
  for (const Case& c : std::vector<Case>{{"Down", 2, 1},
                                         {"Up", 1, 1},
                                         {"Down*20", 21, 2},
                                         {"Down*20 Up*20", 1, 1},
                                         {"End", 45, 26},
                                         {"End Down", 45, 26},
                                         {"End Home", 1, 1},
                                         {"PgDn", 21, 21},
                                         {"PgDn PgDn", 41, 26},
                                         {"PgDn PgDn PgDn", 45, 26},
                                         {"End PgUp", 25, 6},
                                         {"Down*5 PgUp", 1, 1}}) {
    FormCommandsRun run("Ctrl-F2 " + c.keys, withFormulas(45));
    const platform::Frame& f = run.last();
    EXPECT_EQ(f.cursor.row, 5 + c.current - c.first) << c.keys;
    EXPECT_EQ(f.row(5, 2, 4), (c.first < 10 ? "  " : " ") + std::to_string(c.first)) << c.keys;
    EXPECT_EQ(rowText(f, 2, 68, 77).substr(0, 3 + std::to_string(c.current).size()),
              " " + std::to_string(c.current) + " o")
        << c.keys;
  }
}

TEST(FormulaTable, AltCCopiesAndAltDDeletes) {
  FormCommandsRun copy("Ctrl-F2 Down Alt-C", withFormulas(3));
  const form::FormulaTable& t = copy.designer.formulas;
  ASSERT_EQ(t.count(), 4);
  EXPECT_EQ(t.record(2), t.record(3));
  EXPECT_EQ(t.record(4).resultLine, 3);
  EXPECT_EQ(rowText(copy.last(), 2, 68, 76), " 2 of 4 ─");
  FormCommandsRun del("Ctrl-F2 Down Alt-D", withFormulas(3));
  ASSERT_EQ(del.designer.formulas.count(), 2);
  EXPECT_EQ(del.designer.formulas.record(2).resultLine, 3);
  EXPECT_TRUE(del.designer.formulas.record(3).unused());
  // Deleting the only formula leaves an empty table, and Alt-E then does nothing.
  FormCommandsRun only("Ctrl-F2 Alt-D Alt-E \"x\"", withFormulas(1));
  EXPECT_EQ(only.designer.formulas.count(), 0);
  EXPECT_EQ(only.last().cursor.col, 17);
  EXPECT_EQ(rowText(only.last(), 5, 2, 79), std::string(78, ' '));
  // A full table beeps at Alt-C.
  FormCommandsRun full("Ctrl-F2 Alt-C", withFormulas(100));
  EXPECT_EQ(full.beeps(), 1);
}

TEST(FormulaTable, AltEEditsTheFieldsAndRefusesAnInvalidValue) {
  // Label, function, format, decimals, then the result line: 999 is no line of the form.
  FormCommandsRun run("Ctrl-F2 Alt-E \"total\" Enter 'm' Enter Enter Enter Ctrl-Home \"999\" Enter",
                      withFormulas(1));
  const platform::Frame& f = run.last();
  EXPECT_EQ(f.cursor.col, 36);
  const std::string hint =
      " Enter Only:  Funct(ASMD) Format(FCP) Rows(1-60) Columns(1-80) Decimal(0-5)";
  EXPECT_EQ(rowText(f, 25, 3, 2 + static_cast<int>(hint.size())), hint);
  const auto& tones = run.hm.terminal().tones();
  ASSERT_FALSE(tones.empty());
  EXPECT_EQ(tones.back(), (platform::ToneRecord{50, 3}));
  EXPECT_EQ(run.designer.formulas.record(1).resultLine, 1);
  const platform::Frame* editing = run.frameWith(
      25, 3, "   Press <cr> to move from field to field.   Press Esc when you're done.    ");
  ASSERT_NE(editing, nullptr);
  EXPECT_EQ(editing->cursor.col, 6);
  EXPECT_EQ(editing->attr(5, 6), 112);

  FormCommandsRun fixed(
      "Ctrl-F2 Alt-E \"total\" Enter 'm' Enter Enter Enter Ctrl-Home \"999\" Enter "
      "Ctrl-Home \"7\" Esc",
      withFormulas(1));
  const form::Formula& r = fixed.designer.formulas.record(1);
  EXPECT_EQ(r.label, "TOTAL     ");
  EXPECT_EQ(r.function, 'M');
  EXPECT_EQ(r.resultLine, 7);
  // Back to scanning: the row shows the record as stored.
  EXPECT_EQ(fixed.last().row(5, 2, 79), form::formulaRow(1, r));
  EXPECT_EQ(fixed.last().cursor.col, 17);
  // After the thirteenth field the first comes again.
  FormCommandsRun round("Ctrl-F2 Alt-E Enter*13 \"again\" Esc", withFormulas(1));
  EXPECT_EQ(round.designer.formulas.record(1).label, "AGAIN     ");
}

}  // namespace
}  // namespace tebtest
