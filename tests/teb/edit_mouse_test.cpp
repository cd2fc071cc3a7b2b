// The mouse in the designer: a click moves the cursor by the cursor keys' steps (the view
// scrolls as theirs would), the wheel scrolls three lines, a press or drag moves the corner a
// drawing command waits for, the status lines' key words are their keys; and a release or a
// click outside the form changes nothing.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"

namespace tebtest {
namespace {

TEST(EditMouse, AClickOrTheWheelMovesTheCursorAndTheView) {
  struct Case {
    std::string keys;
    int line, column, top, screenRow;
  };
  const std::vector<Case> cases = {
      {"Click@5,10", 4, 10, 1, 5},
      {"Click@23,80", 22, 80, 1, 23},
      {"Drag@7,3", 6, 3, 1, 7},                      // a drag over the form goes along
      {"Release@5,10 Right-Press@5,10", 1, 1, 1, 2},  // nothing but the left button's press
      {"Click@1,10 Click@24,50 Click@25,50", 1, 1, 1, 2},  // the title, the status lines' gaps
      {"WheelDown@9,9", 4, 1, 4, 2},
      {"WheelDown@9,9*20", 39, 1, 39, 2},            // the 60-line form's last page
      {"Down*5 WheelDown@9,9 WheelUp@9,9*2", 6, 1, 1, 7},  // the top stops at line 1
      {"PgDn Click@2,1", 23, 1, 23, 2},              // from the view the cursor is in
  };
  for (const Case& c : cases) {
    DesignerRun run(c.keys);
    const auto& v = run.designer.view;
    EXPECT_EQ(v.line, c.line) << c.keys;
    EXPECT_EQ(v.column, c.column) << c.keys;
    EXPECT_EQ(v.topLine, c.top) << c.keys;
    EXPECT_EQ(v.screenRow, c.screenRow) << c.keys;
    EXPECT_EQ(run.last().row(25, 42, 43), "Ro") << c.keys;
  }
  // The screen after a click is the one the cursor keys give.
  DesignerRun clicked("Click@5,10 Alt-1");
  DesignerRun keyed("Down*3 Right*9 Alt-1");
  EXPECT_EQ(clicked.last().text(), keyed.last().text());
  EXPECT_EQ(clicked.last().cursor.row, keyed.last().cursor.row);
  EXPECT_EQ(clicked.last().cursor.col, keyed.last().cursor.col);
}

TEST(EditMouse, APressOrADragSetsTheCornerTheCommandWaitsFor) {
  FormRun dragged({}, "Click@3,2 Alt-B Press@4,4 Drag@5,6 Drag@6,8 Release@6,8 Enter");
  FormRun keyed({}, "Down Right Alt-B Down*3 Right*6 Enter");
  EXPECT_EQ(dragged.picture(6, 9), keyed.picture(6, 9));
  EXPECT_EQ(dragged.picture(6, 9)[1], " ┌─────┐ ");
  // A block command's corner likewise; Esc still cancels.
  FormRun shaded({}, "Alt-S Click@3,4 Enter");
  EXPECT_EQ(shaded.picture(2, 5)[1], "░░░░ ");
  FormRun cancelled({}, "Alt-H Click@2,9 Esc");
  EXPECT_EQ(cancelled.picture(1, 9)[0], "         ");
}

TEST(EditMouse, TheStatusLinesKeyWordsAreTheirKeys) {
  struct Case {
    std::string click;
    std::string key;
  };
  // The words as row 24 and 25 show them: "│F1=Help  F2=Save  F3=New Form …" and
  // "│F8=Run TAV  F9=Line (┌)  F10=Shade (░)".
  const std::vector<Case> cases = {
      {"Click@24,2", "F1"},   {"Click@24,8", "F1"},  {"Click@24,11", "F2"},
      {"Click@24,21", "F3"},  {"Click@24,53", "F7"}, {"Click@25,15", "F9"},
      {"Click@25,28", "F10"}, {"Click@24,74", "'Q'"},
  };
  // What the key's command shows at its first wait (the click's release is read there and
  // passed over, as no reader there takes it).
  for (const Case& c : cases) {
    DesignerRun clicked(c.click);
    DesignerRun pressed(c.key);
    EXPECT_EQ(clicked.last().text(), pressed.last().text()) << c.click << " as " << c.key;
  }
}

TEST(EditMouse, WithoutTheMouseNothingChanges) {
  // The same keys with mouse events between them that no reader takes: the same screens.
  DesignerRun plain("Down Alt-1 F1 Esc");
  DesignerRun withMouse("Down Release@3,3 Alt-1 F1 Click@9,9 Esc");
  EXPECT_EQ(plain.last().text(), withMouse.last().text());
}

}  // namespace
}  // namespace tebtest
