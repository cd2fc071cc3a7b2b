// Alt-I and Alt-D for rows and columns (the question box, the shifts, the limits that beep)
// and Alt-U (one level, the size remembered by Alt-I and Alt-D, the view after it).
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"

namespace tebtest {
namespace {

const Picture kRows = {"1", "2", "3"};

TEST(RowsColumns, TheQuestionBox) {
  FormRun run({}, "Alt-I");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 9, 22, 49), "Insert what:  Row or Column?");
  EXPECT_EQ(rowText(f, 12, 22, 50), "Press: [R]ow or [C]olumn --> ");
  EXPECT_EQ(rowText(f, 14, 20, 36), "└─[Esc] = Cancel]");
  FormRun del({}, "Alt-D");
  EXPECT_EQ(rowText(del.last(), 9, 22, 49), "Delete what:  Row or Column?");
  // Other keys are no answer; Esc cancels.
  FormRun esc(kRows, "Down Alt-I x Enter Esc Alt-D 1 Esc");
  EXPECT_EQ(esc.picture(4, 1), (Picture{"1", "2", "3", " "}));
  EXPECT_EQ(esc.designer.doc.size(), (form::FormSize{60, 80}));
  EXPECT_EQ(esc.beeps(), 0);
}

TEST(RowsColumns, InsertARow) {
  FormRun run(kRows, "Down Alt-I r");
  EXPECT_EQ(run.picture(4, 1), (Picture{"1", " ", "2", "3"}));
  EXPECT_EQ(run.designer.doc.lines, 61);
  EXPECT_EQ(run.designer.view.page, 22);
  EXPECT_EQ(run.last().row(25, 42, 53), "Row:2\xB3" "61 Col");
  FormRun shortForm(kRows, "Alt-I R", {10, 80});
  EXPECT_EQ(shortForm.designer.doc.lines, 11);
  EXPECT_EQ(shortForm.designer.view.page, 11);
  EXPECT_EQ(shortForm.last().attr(12, 1), 31);  // line 11 is shown now
  EXPECT_EQ(shortForm.last().attr(13, 1), 7);
}

TEST(RowsColumns, InsertAColumn) {
  FormRun run({"abc", "def"}, "Right Alt-I C");
  EXPECT_EQ(run.picture(2, 4), (Picture{"a bc", "d ef"}));
  EXPECT_EQ(run.designer.doc.columns, 81);
  FormRun last({"", "", "", "", "x"}, "End Alt-I C", {5, 199});
  EXPECT_EQ(last.designer.doc.columns, 200);
}

TEST(RowsColumns, A101stLineOr201stColumnBeeps) {
  FormRun rows(kRows, "Alt-I R", {100, 80});
  EXPECT_EQ(rows.designer.doc.lines, 100);
  EXPECT_EQ(rows.picture(3, 1), kRows);
  EXPECT_EQ(rows.beeps(), 1);
  FormRun columns({"abc"}, "Alt-I C", {60, 200});
  EXPECT_EQ(columns.designer.doc.columns, 200);
  EXPECT_EQ(columns.picture(1, 4)[0], "abc ");
  EXPECT_EQ(columns.beeps(), 1);
}

TEST(RowsColumns, DeleteARow) {
  FormRun run(kRows, "Down Alt-D R");
  EXPECT_EQ(run.picture(3, 1), (Picture{"1", "3", " "}));
  EXPECT_EQ(run.designer.doc.lines, 59);
  EXPECT_EQ(run.designer.view.line, 2);
  // On the last line the cursor goes up with it.
  FormRun last(kRows, "Down*2 Alt-D R", {3, 80});
  EXPECT_EQ(last.designer.doc.lines, 2);
  EXPECT_EQ(last.designer.view.line, 2);
  EXPECT_EQ(last.designer.view.page, 2);
  EXPECT_EQ(last.last().cursor.row, 3);
  EXPECT_EQ(last.picture(3, 1), (Picture{"1", "2", " "}));
  // The only line cannot go.
  FormRun only({"x"}, "Alt-D R", {1, 80});
  EXPECT_EQ(only.designer.doc.lines, 1);
  EXPECT_EQ(only.picture(1, 1)[0], "x");
  EXPECT_EQ(only.beeps(), 1);
}

TEST(RowsColumns, DeleteAColumn) {
  FormRun run({"abc"}, "Right Alt-D C");
  EXPECT_EQ(run.picture(1, 3)[0], "ac ");
  EXPECT_EQ(run.designer.doc.columns, 79);
  FormRun last({"", "", "", "", ""}, "End Alt-5 Alt-D C");
  EXPECT_EQ(last.designer.doc.columns, 79);
  EXPECT_EQ(last.designer.doc.text.cell(1, 80), ' ');
  EXPECT_EQ(last.designer.view.column, 79);
  EXPECT_EQ(last.last().cursor.col, 79);
  // On a wide form the view keeps to the form's width.
  FormRun wide({}, "End Alt-D C", {60, 100});
  EXPECT_EQ(wide.designer.view.column, 99);
  EXPECT_EQ(wide.designer.view.leftColumn, 20);
  EXPECT_EQ(wide.last().cursor.col, 80);
  FormRun only({"x"}, "Alt-D C", {60, 1});
  EXPECT_EQ(only.designer.doc.columns, 1);
  EXPECT_EQ(only.picture(1, 1)[0], "x");
  EXPECT_EQ(only.beeps(), 1);
}

TEST(Undo, DeleteARowThenUndoTwice) {
  for (const std::string keys : {"Down Alt-D R Alt-U", "Down Alt-D R Alt-U Alt-U"}) {
    FormRun run(kRows, keys);
    EXPECT_EQ(run.designer.doc.lines, 60) << keys;
    EXPECT_EQ(run.picture(4, 1), (Picture{"1", "2", "3", " "})) << keys;
    EXPECT_FALSE(run.designer.doc.undoSize) << keys;
  }
}

TEST(Undo, GivesBackTheSizeAndTheText) {
  FormRun row(kRows, "Alt-I R Alt-U");
  EXPECT_EQ(row.designer.doc.lines, 60);
  EXPECT_EQ(row.picture(3, 1), kRows);
  FormRun column({"abc"}, "End Alt-I C Right Alt-U");
  EXPECT_EQ(column.designer.doc.columns, 80);
  EXPECT_EQ(column.designer.view.column, 80);
  EXPECT_EQ(column.picture(1, 3)[0], "abc");
  FormRun line(kRows, "Alt-H Right*5 Enter Alt-U");
  EXPECT_EQ(line.picture(1, 2)[0], "1 ");
  // Another command in between forgets the size: the undo gives back only its own text.
  FormRun between(kRows, "Alt-D R Alt-Z Alt-U");
  EXPECT_EQ(between.designer.doc.lines, 59);
  EXPECT_EQ(between.picture(2, 1), (Picture{"2", "3"}));
}

TEST(Undo, TheViewComesBackOntoTheForm) {
  // Lines 40-61 shown with the cursor on line 61; the undo takes line 61 away.
  FormRun run({}, "PgDn PgDn Alt-I R Down Alt-U");
  EXPECT_EQ(run.designer.doc.lines, 60);
  EXPECT_EQ(run.designer.view.line, 60);
  EXPECT_EQ(run.designer.view.topLine, 39);
  EXPECT_EQ(run.last().cursor.row, 23);
  EXPECT_EQ(run.last().row(25, 42, 53), "Row:60\xB3" "60 Co");
}

}  // namespace
}  // namespace tebtest
