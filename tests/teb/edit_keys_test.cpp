// The edit loop's own keys through key scripts: paging a 60-line form, scrolling a 100-column
// form, Ins and Del, the font keys, F9 and F10, and keys the loop does not take.
#include <gtest/gtest.h>

#include "designer_run.h"

namespace tebtest {
namespace {

// Font markers on lines 17, 23, 39 and 60 of the 60-line form (column 1), then back to the top.
const std::string kMarkLines = "Down*16 Alt-1 Down*6 Alt-2 Down*16 Alt-3 Down*21 Alt-4 PgUp*5 ";
constexpr unsigned char kMark17 = 147, kMark23 = 148, kMark39 = 149, kMark60 = 150;

TEST(EditKeys, MarkedLinesStartAtTheTop) {
  DesignerRun run(kMarkLines);
  const auto& d = run.designer;
  EXPECT_EQ(d.doc.text.cell(17, 1), kMark17);
  EXPECT_EQ(d.doc.text.cell(23, 1), kMark23);
  EXPECT_EQ(d.doc.text.cell(39, 1), kMark39);
  EXPECT_EQ(d.doc.text.cell(60, 1), kMark60);
  EXPECT_EQ(d.view.topLine, 1);
  EXPECT_EQ(d.view.line, 1);
  EXPECT_FALSE(d.doc.modified);  // font keys take no undo copy
}

TEST(EditKeys, PageDownAndUpOnASixtyLineForm) {
  struct Case {
    std::string keys;
    int top, line, screenRow;
    unsigned char row2;  // what screen row 2 shows in column 1
    std::string status;
  };
  const std::vector<Case> cases = {
      {"PgDn", 23, 23, 2, kMark23, "Row:23│60 Col:1│80"},
      {"PgDn PgDn", 39, 60, 23, kMark39, "Row:60│60 Col:1│80"},
      {"PgDn PgDn PgUp", 17, 38, 23, kMark17, "Row:38│60 Col:1│80"},
      {"PgDn PgDn PgUp PgUp", 1, 1, 2, ' ', "Row:1│60 Col:1│80"},
      {"PgUp", 1, 1, 2, ' ', "Row:1│60 Col:1│80"},
      {"PgDn*5", 39, 60, 23, kMark39, "Row:60│60 Col:1│80"},
  };
  for (const Case& c : cases) {
    DesignerRun run(kMarkLines + c.keys);
    const auto& v = run.designer.view;
    EXPECT_EQ(v.topLine, c.top) << c.keys;
    EXPECT_EQ(v.line, c.line) << c.keys;
    const platform::Frame& f = run.last();
    EXPECT_EQ(f.cursor.row, c.screenRow) << c.keys;
    // The marker shows that the screen was really redrawn from the new top line, not just that the
    // view's numbers changed.
    EXPECT_EQ(f.ch(2, 1), c.row2) << c.keys;
    EXPECT_EQ(f.row(25, 42, 65), cells(c.status, 24)) << c.keys;
  }
}

TEST(EditKeys, TheLastLineShowsOnRow23AndDownStopsThere) {
  DesignerRun run(kMarkLines + "Down*80");
  EXPECT_EQ(run.designer.view.line, 60);
  EXPECT_EQ(run.designer.view.topLine, 39);
  EXPECT_EQ(run.last().ch(23, 1), kMark60);
  EXPECT_EQ(run.last().cursor.row, 23);
  DesignerRun up(kMarkLines + "Down*80 Up*30");
  EXPECT_EQ(up.designer.view.line, 30);
  EXPECT_EQ(up.designer.view.topLine, 30);  // row 2 held line 39; 21 moves up the screen, 9 scroll
  EXPECT_EQ(up.last().cursor.row, 2);
}

// A new form of 100 columns and 60 lines through the own size.
const std::string kWideForm = "F3 '6' \"100\" Enter \"60\" Enter ";

TEST(EditKeys, RightScrollsAHundredColumnFormUpToItsLastColumn) {
  struct Case {
    std::string keys;
    int left, column, screenColumn;
  };
  // The view moves only when the cursor would pass screen column 80, and then starts at column -
  // 79: column 81 gives 2 and column 100 gives 21. Ctrl-Right steps 5 columns, so from 80 it
  // reaches 85 with the view at 6, and five of them stop at 100 instead of 105.
  const std::vector<Case> cases = {
      {"Right*79", 1, 80, 80},
      {"Right*80", 2, 81, 80},
      {"Right*99", 21, 100, 80},
      {"Right*120", 21, 100, 80},
      {"End", 21, 100, 80},
      {"End Home", 1, 1, 1},
      {"End Enter", 1, 1, 1},
      {"Right*79 Ctrl-Right", 6, 85, 80},
      {"Right*79 Ctrl-Right*5", 21, 100, 80},
      {"Ctrl-Right*3", 1, 16, 16},
  };
  for (const Case& c : cases) {
    DesignerRun run(kWideForm + c.keys);
    const auto& v = run.designer.view;
    // On a form of another width the numbers in the table would mean nothing, so the test stops
    // here.
    ASSERT_EQ(run.designer.doc.columns, 100);
    EXPECT_EQ(v.leftColumn, c.left) << c.keys;
    EXPECT_EQ(v.column, c.column) << c.keys;
    EXPECT_EQ(run.last().cursor.col, c.screenColumn) << c.keys;
  }
  // The last column's marker shows in screen column 80 once the view ends at column 100.
  DesignerRun marked(kWideForm + "End Alt-5 Home Right*99");
  EXPECT_EQ(marked.last().ch(2, 80), 151);
  EXPECT_EQ(marked.last().row(25, 42, 65), cells("Row:1│60 Col:100│100", 24));
}

TEST(EditKeys, LeftAtScreenColumnTwoOfAViewFromColumnTen) {
  // Right*88 reaches column 89 and moves the view to 89 - 79 = 10. Left*78 goes back to column 11
  // without scrolling, which is screen column 2.
  const std::string toColumnTen = kWideForm + "Right*88 Left*78 ";  // view from 10, screen col 2
  DesignerRun start(toColumnTen);
  ASSERT_EQ(start.designer.view.leftColumn, 10);
  ASSERT_EQ(start.last().cursor.col, 2);
  DesignerRun once(toColumnTen + "Left");
  EXPECT_EQ(once.designer.view.leftColumn, 10);
  EXPECT_EQ(once.designer.view.column, 10);
  EXPECT_EQ(once.last().cursor.col, 1);
  // The first Left uses up the last free screen column, so the second has to scroll the view from
  // 10 to 9.
  DesignerRun twice(toColumnTen + "Left Left");
  EXPECT_EQ(twice.designer.view.leftColumn, 9);
  EXPECT_EQ(twice.designer.view.column, 9);
  EXPECT_EQ(twice.last().cursor.col, 1);
  // From column 10 the steps of 5 lead to 5 and then to 0, which is held at 1.
  DesignerRun word(toColumnTen + "Left Ctrl-Left Ctrl-Left");
  EXPECT_EQ(word.designer.view.leftColumn, 1);
  EXPECT_EQ(word.designer.view.column, 1);
}

TEST(EditKeys, DelAndInsAtTheLastColumnDoNothing) {
  for (const std::string keys : {"End Alt-1 Del", "End Alt-1 Ins"}) {
    DesignerRun run(keys);
    EXPECT_EQ(run.designer.doc.text.cell(1, 80), 147) << keys;
    EXPECT_EQ(run.designer.doc.text.cell(1, 79), ' ') << keys;
    // The grid's rows reach beyond the form's 80 columns, so a character pushed too far would be
    // found here.
    EXPECT_EQ(run.designer.doc.text.cell(1, 81), ' ') << keys;
  }
}

TEST(EditKeys, InsPushesTheLastColumnsCharacterOutOfTheForm) {
  // Marker 147 stands in column 80 and 148 in column 40, with the cursor on 148. Ins moves 148 to
  // column 41 and drops 147.
  DesignerRun run("End Alt-1 Home Right*39 Alt-2 Ins");
  const auto& text = run.designer.doc.text;
  EXPECT_EQ(text.cell(1, 40), ' ');
  EXPECT_EQ(text.cell(1, 41), 148);
  EXPECT_EQ(text.cell(1, 80), ' ');
  EXPECT_EQ(text.cell(1, 81), ' ');  // nothing lands beyond the form's width
  EXPECT_EQ(text.trimmedRow(1).size(), 41u);
  EXPECT_EQ(run.last().ch(2, 41), 148);
  EXPECT_FALSE(run.designer.doc.modified);
}

TEST(EditKeys, DelPullsTheRestOfTheLineLeft) {
  // The line holds 148, 149 and 147 in columns 40, 41 and 80, with the cursor back on 40. Del
  // removes 148, and the others each move one column left.
  DesignerRun run("End Alt-1 Home Right*39 Alt-2 Right Alt-3 Left Del");
  const auto& text = run.designer.doc.text;
  EXPECT_EQ(text.cell(1, 40), 149);
  EXPECT_EQ(text.cell(1, 79), 147);
  EXPECT_EQ(text.cell(1, 80), ' ');
  EXPECT_EQ(text.cell(1, 200), ' ');
}

TEST(EditKeys, FontKeysPutTheirMarkersWithoutMovingTheCursor) {
  std::string keys;
  // The remainder turns the tenth key into Alt-0, which gives 156; Alt-F1 to Alt-F10 carry on with
  // 157 to 166.
  for (int i = 1; i <= 10; ++i) keys += "Alt-" + std::to_string(i % 10) + " Right ";
  for (int i = 1; i <= 10; ++i) keys += "Alt-F" + std::to_string(i) + " Right ";
  // No Right follows this key, so column 21 shows that placing a marker leaves the cursor where it
  // is.
  keys += "Alt-F10";
  DesignerRun run(keys);
  const auto& text = run.designer.doc.text;
  for (int k = 1; k <= 20; ++k) EXPECT_EQ(text.cell(1, k), 146 + k) << k;
  EXPECT_EQ(text.cell(1, 21), 166);
  EXPECT_EQ(run.designer.view.column, 21);
  EXPECT_EQ(run.last().ch(2, 1), 147);
  EXPECT_EQ(run.last().ch(2, 20), 166);
}

TEST(EditKeys, F9StepsTheLineStyleAndF10TheShade) {
  const std::vector<std::string> styles = {"┌", "╔", "╒", "╓", "█", "┌"};
  // There are five styles, so the fifth F9 comes back to the first: 5 % 5 + 1 = 1.
  for (int n = 0; n <= 5; ++n) {
    DesignerRun run(n == 0 ? "" : "F9*" + std::to_string(n));
    EXPECT_EQ(rowText(run.last(), 25, 23, 23), styles[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(run.designer.lineStyle.number(), n % 5 + 1);
  }
  const std::vector<std::string> shades = {"░", "▒", "▓", "░"};
  for (int n = 0; n <= 3; ++n) {
    DesignerRun run(n == 0 ? "" : "F10*" + std::to_string(n));
    EXPECT_EQ(rowText(run.last(), 25, 38, 38), shades[static_cast<std::size_t>(n)]) << n;
  }
}

TEST(EditKeys, TypedTextAndUnknownKeysChangeNothing) {
  DesignerRun before("Right*3 Down*2");
  DesignerRun run("Right*3 Down*2 'a' 'z' '1' ' ' Tab BackSpace Shift-F1 Alt-K Ctrl-Home F11 #200 Ctrl-A");
  // The keys must have been read and ignored; an unread script would leave the screen unchanged as
  // well.
  EXPECT_TRUE(run.hm.terminal().keysLeft() == 0);
  EXPECT_EQ(run.last().cells, before.last().cells);
  EXPECT_EQ(run.last().cursor, before.last().cursor);
  for (int line = 1; line <= 60; ++line) ASSERT_EQ(run.designer.doc.text.trimmedRow(line), "");
  EXPECT_FALSE(run.designer.doc.modified);
}

TEST(EditKeys, ANarrowFormKeepsTheCursorWithinItsColumns) {
  DesignerRun run("F3 '6' \"30\" Enter \"10\" Enter Right*50");
  EXPECT_EQ(run.designer.view.column, 30);
  EXPECT_EQ(run.last().cursor.col, 30);
  // Column 28 plus a step of 5 would be 33, so the cursor stops at the form's edge, 30.
  DesignerRun word("F3 '6' \"30\" Enter \"10\" Enter Right*27 Ctrl-Right");
  EXPECT_EQ(word.designer.view.column, 30);
  EXPECT_EQ(word.last().cursor.col, 30);
  DesignerRun end("F3 '6' \"30\" Enter \"10\" Enter End Down*20");
  EXPECT_EQ(end.designer.view.column, 30);
  EXPECT_EQ(end.designer.view.line, 10);
  EXPECT_EQ(end.last().cursor.row, 11);
  EXPECT_EQ(end.last().cursor.col, 30);
}

}  // namespace
}  // namespace tebtest
