// The marking loop: the blinking mark at the first corner, "Bot:" on row 25, the second
// cursor's moves (Ctrl-Right's own rule among them), F1 inside it, the highlight for the
// commands that ask for it, and the walk-about's trail.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"
#include "lib/prtline/help_pages.h"
#include "teb/marking_loop.h"

namespace tebtest {
namespace {

TEST(MarkingLoop, MarkAtTheFirstCornerAndBotOnRow25) {
  FormRun run({}, "Down*2 Right*3 Alt-H Right*4");
  const platform::Frame& f = run.last();
  EXPECT_EQ(f.ch(4, 4), 196);  // the line style's horizontal, on line 3, column 4
  EXPECT_EQ(f.attr(4, 4), 240);
  EXPECT_EQ(f.row(25, 66, 80), "Bot:3 Col:8    ");
  EXPECT_EQ(f.attr(25, 66), 113);
  EXPECT_EQ(f.cursor.row, 4);
  EXPECT_EQ(f.cursor.col, 8);
  EXPECT_EQ(f.attr(4, 8), 31);  // no highlight for the drawing commands

  struct Mark {
    std::string key;
    unsigned char mark;
  };
  for (const Mark& m : std::vector<Mark>{{"Alt-V", 179}, {"Alt-B", 218}, {"Alt-C", 'C'},
                                         {"Alt-M", 'M'}, {"Alt-E", 'E'}, {"Alt-S", 176},
                                         {"F10 Alt-S", 177}, {"F9 Alt-B", 201}}) {
    FormRun other({}, "Right " + m.key + " Down");
    EXPECT_EQ(other.last().ch(2, 2), m.mark) << m.key;
    EXPECT_EQ(other.last().attr(2, 2), 240) << m.key;
    EXPECT_EQ(other.last().row(25, 66, 80), "Bot:2 Col:2    ") << m.key;
  }
}

TEST(MarkingLoop, InsDelAndF1LeaveTheSecondCursorWhereItIs) {
  FormRun run({}, "Alt-H Right Ins Del F1 Esc Right Enter");
  EXPECT_EQ(run.picture(1, 4)[0], "─── ");
  bool helpShown = false;
  std::string page1;
  for (const std::string& l : prtline::helpPage(1)) page1 += l;
  for (const platform::Frame& f : run.hm.terminal().frames()) {
    std::string screenText;
    for (int r = 1; r <= 25; ++r) screenText += f.row(r);
    helpShown = helpShown || screenText == page1;
  }
  EXPECT_TRUE(helpShown);
}

TEST(MarkingLoop, TheSecondCursorScrollsTheViewAndTheFirstStays) {
  FormRun run({}, "Alt-V Down*30");
  EXPECT_EQ(run.last().row(25, 66, 80), "Bot:31 Col:1   ");
  EXPECT_EQ(run.last().cursor.row, 23);
  FormRun drawn({}, "Alt-V Down*30 Enter");
  EXPECT_EQ(drawn.designer.doc.text.cell(31, 1), 179);
  EXPECT_EQ(drawn.designer.doc.text.cell(32, 1), ' ');
  EXPECT_EQ(drawn.designer.view.topLine, 1);
  EXPECT_EQ(drawn.last().cursor.row, 2);
}

// On a 100-column form: Ctrl-Right reaching screen column 80 also moves the view five
// columns; End goes to the last column; Home back to the first.
TEST(MarkingLoop, MovesAcrossAWideForm) {
  const form::FormSize wide{60, 100};
  struct Case {
    std::string keys;
    int to;
  };
  for (const Case& c : std::vector<Case>{{"Ctrl-Right", 85},
                                         {"Ctrl-Right*2", 90},
                                         {"End", 100},
                                         {"Right*10", 85},
                                         {"Ctrl-Right*9", 100},
                                         {"End Left Ctrl-Left", 94}}) {
    FormRun run({}, "Right*74 Alt-H " + c.keys + " Enter", wide);
    EXPECT_EQ(run.designer.doc.text.trimmedRow(1).size(), static_cast<std::size_t>(c.to)) << c.keys;
    EXPECT_EQ(run.designer.doc.text.cell(1, 75), 196) << c.keys;
    EXPECT_EQ(run.designer.doc.text.cell(1, 74), ' ') << c.keys;
    EXPECT_EQ(run.beeps(), 0) << c.keys;
  }
  FormRun home({}, "Right*74 Alt-H End Home Enter", wide);
  EXPECT_EQ(home.beeps(), 1);  // the second column is left of the first
}

TEST(MarkingLoop, HighlightShowsTheMarkedRectangleInReverse) {
  testsupport::HeadlessMachine hm("Down Right*2");
  teb::Designer d({});
  d.createForm(form::kDefaultFormSize);
  d.view.line = 2;
  d.view.screenRow = 3;
  d.view.column = d.view.screenColumn = 3;
  hm.run([&] { teb::markSecondCorner(d, {.mark = 'A', .highlight = true}); });
  const platform::Frame& f = hm.terminal().lastFrame();
  EXPECT_EQ(f.ch(3, 3), 'A');
  EXPECT_EQ(f.attr(3, 3), 240);
  for (int row = 3; row <= 4; ++row) {
    EXPECT_EQ(f.attr(row, 2), 31);
    for (int col = 4; col <= 5; ++col) EXPECT_EQ(f.attr(row, col), 113) << row << "," << col;
    EXPECT_EQ(f.attr(row, 6), 31);
  }
  EXPECT_EQ(f.attr(4, 3), 113);
  EXPECT_EQ(f.attr(5, 3), 31);

  // Left of the first corner: nothing is highlighted.
  testsupport::HeadlessMachine left("Down Left");
  teb::Designer d2({});
  d2.createForm(form::kDefaultFormSize);
  d2.view = d.view;
  left.run([&] { teb::markSecondCorner(d2, {.mark = 'A', .highlight = true}); });
  EXPECT_EQ(left.terminal().lastFrame().attr(4, 2), 31);
  EXPECT_EQ(left.terminal().lastFrame().attr(4, 3), 31);
}

TEST(WalkAbout, LeavesTheCharacterInEveryCellStoppedOn) {
  const std::string walk = "Alt-1 Alt-W Right*3 Down*2 ";
  FormRun run({}, walk + "Enter");
  EXPECT_EQ(run.picture(4, 5), (Picture{"ôôôô ", "   ô ", "   ô ", "     "}));
  EXPECT_EQ(run.designer.walkAboutChar, 0);  // the edit loop's redraw ends it
  FormRun esc({}, walk + "Esc");
  EXPECT_EQ(esc.picture(4, 5), run.picture(4, 5));
  FormRun undone({}, walk + "Enter Alt-U");
  EXPECT_EQ(undone.picture(4, 5), (Picture{"ô    ", "     ", "     ", "     "}));
  // PgDn jumps: only the cells stopped on.
  FormRun jump({}, "Alt-1 Alt-W PgDn Enter");
  EXPECT_EQ(jump.designer.doc.text.cell(1, 1), 147);
  EXPECT_EQ(jump.designer.doc.text.cell(23, 1), 147);
  EXPECT_EQ(jump.designer.doc.text.cell(2, 1), ' ');
  EXPECT_EQ(jump.designer.doc.text.cell(22, 1), ' ');
}

}  // namespace
}  // namespace tebtest
