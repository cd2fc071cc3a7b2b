// F3: the size menu over the blanked screen, Esc leaving the form as it was, the offered sizes,
// the own size with answers out of range asked again, and a short form's blank rows.
#include <gtest/gtest.h>

#include "designer_run.h"

namespace tebtest {
namespace {

// Each run opens the size menu with F3, answers it by script, and then checks the screen, the
// document's size and choice number, and the view. A choice from 1 to 5 makes the new form at
// once, while 6 asks for columns and then lines. The old form is given up only when an answer is
// complete, so Esc at either stage must leave it untouched.
TEST(NewForm, TheSizeMenuAndItsBox) {
  DesignerRun run("F3");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 24),
            " Portrait:  1) 8.5 x 11    (80x60)   2) 8.5 x 14  (80x80)   3) 15 x 11 (132x60) ");
  EXPECT_EQ(rowText(f, 25),
            "Landscape:  4) 11 x 8.5   (106x48)   5) 14 x 8.5 (136x48)   6) Select own size  ");
  EXPECT_EQ(f.attr(24, 2), 31);
  EXPECT_EQ(rowText(f, 3), std::string(80, ' '));
  EXPECT_EQ(f.attr(3, 1), 7);
  EXPECT_EQ(rowText(f, 9, 22, 59), "Choose a form size (Default: 8.5 x 11)");
  EXPECT_EQ(rowText(f, 12, 22, 52), "Press 1, 2, 3, 4, 5 or 6  --> 1");
  EXPECT_EQ(rowText(f, 14, 20, 36), "└─[Esc] = Cancel]");
  EXPECT_EQ(f.attr(12, 52), 15);  // the answer field
  EXPECT_EQ(f.cursor.row, 12);
  EXPECT_EQ(f.cursor.col, 52);
  EXPECT_EQ(rowText(f, 1, 2, 16), "Zor Form Design");  // the title line stays
}

TEST(NewForm, EscReturnsToTheUnchangedForm) {
  // The same keys without F3 and Esc give the screen to expect, so cells and cursor are compared
  // whole.
  DesignerRun before("Down*3 Right*4 Alt-1");
  DesignerRun run("Down*3 Right*4 Alt-1 F3 Esc");
  EXPECT_EQ(run.last().cells, before.last().cells);
  EXPECT_EQ(run.last().cursor, before.last().cursor);
  EXPECT_EQ(run.designer.doc.text.cell(4, 5), 147);
  EXPECT_EQ(run.designer.doc.sizeChoice, 1);
}

TEST(NewForm, OfferedSizes) {
  struct Case {
    std::string answer;
    int lines, columns, choice;
  };
  const std::vector<Case> cases = {
      {"Enter", 60, 80, 1}, {"'1'", 60, 80, 1},   {"'2'", 80, 80, 2},
      {"'3'", 60, 132, 3},  {"'4'", 48, 106, 4},  {"'5'", 48, 136, 5},
  };
  for (const Case& c : cases) {
    DesignerRun run("Down*5 Right*5 Alt-1 F3 " + c.answer);
    const auto& d = run.designer;
    EXPECT_EQ(d.doc.lines, c.lines) << c.answer;
    EXPECT_EQ(d.doc.columns, c.columns) << c.answer;
    EXPECT_EQ(d.doc.sizeChoice, c.choice) << c.answer;
    EXPECT_EQ(d.doc.text.cell(6, 6), ' ') << c.answer;  // all blank again
    EXPECT_EQ(d.view.line, 1);
    EXPECT_EQ(d.view.column, 1);
    EXPECT_EQ(run.last().cursor.row, 2);
    EXPECT_EQ(run.last().cursor.col, 1);
  }
}

TEST(NewForm, TypedKeysOutsideTheMenuAreNotTakenAndAnEmptyAnswerAsksAgain) {
  DesignerRun run("F3 '7' 'x' '0' Ctrl-Home Enter");
  EXPECT_FALSE(run.ended);
  // The box was shown twice: two chimes.
  int chimes = 0;
  // The box's chime is three tones, and 1500 Hz is the first of them, so counting that tone counts
  // the boxes shown.
  for (const auto& t : run.hm.terminal().tones()) chimes += t.hz == 1500;
  EXPECT_EQ(chimes, 2);
  EXPECT_EQ(rowText(run.last(), 9, 22, 59), "Choose a form size (Default: 8.5 x 11)");
  DesignerRun then("F3 '7' 'x' '0' Ctrl-Home Enter '2'");
  EXPECT_EQ(then.designer.doc.lines, 80);
}

TEST(NewForm, OwnSizeOfThirtyColumnsAndTenLines) {
  DesignerRun asking("F3 '6'");
  const platform::Frame& box = asking.last();
  EXPECT_EQ(rowText(box, 9, 22, 56), "Enter the number of Columns & Lines");
  EXPECT_EQ(rowText(box, 11, 22, 51), "# Columns (maximum = 200) --> ");
  EXPECT_EQ(rowText(box, 13, 22, 54), "# Lines   (maximum = 100) -->    ");
  EXPECT_EQ(box.cursor.row, 11);
  EXPECT_EQ(box.cursor.col, 52);

  DesignerRun run("F3 '6' \"30\" Enter \"10\" Enter");
  const auto& d = run.designer;
  EXPECT_EQ(d.doc.lines, 10);
  EXPECT_EQ(d.doc.columns, 30);
  EXPECT_EQ(d.doc.sizeChoice, 6);
  // A page is cut down to the form's length when the form is shorter than the screen area.
  EXPECT_EQ(d.view.page, 10);
  const platform::Frame& f = run.last();
  // Form line n is shown on row n + 1, so ten lines fill rows 2 to 11 and the rest, down to row
  // 23, is blanked in the plain colour 7.
  for (int r = 2; r <= 11; ++r) EXPECT_EQ(f.attr(r, 1), 31) << r;
  for (int r = 12; r <= 23; ++r) {
    EXPECT_EQ(rowText(f, r), std::string(80, ' ')) << r;
    EXPECT_EQ(f.attr(r, 1), 7) << r;
    EXPECT_EQ(f.attr(r, 80), 7) << r;
  }
  EXPECT_EQ(f.row(25, 42, 65), cells("Row:1│10 Col:1│30", 24));
}

TEST(NewForm, OwnSizeAsksAgainUntilTheNumbersFit) {
  // The empty answer, 0 and 201 are refused for the columns before 200 is taken; 101 is then
  // refused for the lines, and 100 accepted. Both maximums are themselves allowed.
  DesignerRun run("F3 '6' Enter \"0\" Enter \"201\" Enter \"200\" Enter \"101\" Enter \"100\" Enter");
  EXPECT_EQ(run.designer.doc.columns, 200);
  EXPECT_EQ(run.designer.doc.lines, 100);
  // The letters are not taken into the field, so a1b leaves the number 1.
  DesignerRun letters("F3 '6' \"a1b\" Enter \"5\" Enter");
  EXPECT_EQ(letters.designer.doc.columns, 1);
  EXPECT_EQ(letters.designer.doc.lines, 5);
}

TEST(NewForm, EscInTheOwnSizeLeavesTheFormAsItWas) {
  // In the second script 40 columns have already been accepted, but nothing is applied until the
  // lines are answered too.
  for (const std::string keys : {"F3 '6' Esc", "F3 '6' \"40\" Enter Esc"}) {
    DesignerRun run("Alt-1 " + keys);
    EXPECT_EQ(run.designer.doc.lines, 60) << keys;
    EXPECT_EQ(run.designer.doc.columns, 80) << keys;
    EXPECT_EQ(run.designer.doc.text.cell(1, 1), 147) << keys;
    EXPECT_EQ(run.designer.doc.sizeChoice, 1) << keys;
  }
}

TEST(NewForm, ANewFormForgetsTheModifiedFlagAndTheUndoCopy) {
  // Alt-H followed by Esc sets the flag and copies the character from Alt-1 into the undo grid, so
  // there is something to forget. F3 then asks about saving first, which is why 'N' comes before
  // the size.
  DesignerRun run("Alt-1 Alt-H Esc F3 'N' '1'");
  EXPECT_FALSE(run.designer.doc.modified);
  EXPECT_EQ(run.designer.doc.undo.cell(1, 1), ' ');
  EXPECT_FALSE(run.designer.doc.undoSize);
}

}  // namespace
}  // namespace tebtest
