// The join rules of Alt-H and Alt-V on small grids, one case a row: what is there before,
// the line drawn, what is there after. Style 1 for every rule, styles 2-5 for a few. Then the
// box, and the three commands through the marking loop (the ends that beep among them).
#include <gtest/gtest.h>

#include "drawing_support.h"
#include "lib/form/line_styles.h"
#include "teb/line_joins.h"

namespace tebtest {
namespace {

// Small pictures are put on a form grid, a line or box is drawn, and the grid is read back as a
// picture to compare. The table drives drawHorizontal and drawVertical directly, and the role
// functions are asked on their own for the one-cell choices. The last tests send the same drawing
// through Alt-H, Alt-V and Alt-B, where the second corner is checked first and a bad one beeps.
// Line and column numbers start at 1 throughout, and both ends of a line are included.
struct JoinCase {
  const char* what;
  int style;
  Picture before;
  char direction;  // 'H': on line at, columns from..to; 'V': in column at, lines from..to
  int at, from, to;
  Picture after;
};

const Picture kVertical = {"   │   ", "   │   ", "   │   ", "   │   ", "   │   "};
const Picture kBlank = {"       ", "       ", "       ", "       ", "       "};

// The picture is taken by value, so the shared constants stay as they are. The line counts from 1
// and must lie within the picture, since the index is not checked.
Picture with(Picture p, std::size_t line, const std::string& text) {
  p[line - 1] = text;
  return p;
}

const std::vector<JoinCase>& joinCases() {
  static const std::vector<JoinCase> cases = {
      {"crossing a vertical", 1, kVertical, 'H', 3, 1, 7, with(kVertical, 3, "───┼───")},
      {"starting on a vertical", 1, kVertical, 'H', 3, 4, 7, with(kVertical, 3, "   ├───")},
      {"ending on a vertical", 1, kVertical, 'H', 3, 1, 4, with(kVertical, 3, "───┤   ")},
      {"ending on a vertical with a line beyond", 1, with(kVertical, 3, "   │───"), 'H', 3, 1, 4,
       with(kVertical, 3, "───┼───")},
      {"one cell on a vertical", 1, kVertical, 'H', 3, 4, 4, with(kVertical, 3, "   ┤   ")},
      {"along the top of a vertical", 1, with(kVertical, 1, "       "), 'H', 1, 1, 7,
       with(kVertical, 1, "───┬───")},
      {"along the top, first cell", 1, with(kVertical, 1, "       "), 'H', 1, 4, 7,
       with(kVertical, 1, "   ┌───")},
      {"along the top, last cell", 1, with(kVertical, 1, "       "), 'H', 1, 1, 4,
       with(kVertical, 1, "───┐   ")},
      {"along the bottom of a vertical", 1, with(kVertical, 5, "       "), 'H', 5, 3, 5,
       with(kVertical, 5, "  ─┴─  ")},
      {"down from a horizontal's middle", 1, with(kBlank, 1, "───────"), 'V', 4, 1, 5,
       {"───┬───", "   │   ", "   │   ", "   │   ", "   │   "}},
      {"up to end on a horizontal", 1, with(kBlank, 5, "───────"), 'V', 4, 1, 5,
       {"   │   ", "   │   ", "   │   ", "   │   ", "───┴───"}},
      {"crossing a horizontal", 1, with(kBlank, 3, "───────"), 'V', 4, 1, 5,
       with(kVertical, 3, "───┼───")},
      {"beside a horizontal on the left", 1, with(kBlank, 3, "───    "), 'V', 4, 1, 5,
       with(kVertical, 3, "───┤   ")},
      {"beside a horizontal on the right", 1, with(kBlank, 3, "    ───"), 'V', 4, 1, 5,
       with(kVertical, 3, "   ├───")},
      {"ending above a top tee", 1, {"       ", "       ", "       ", "───┬───", "   │   "}, 'V',
       4, 1, 3, {"   │   ", "   │   ", "   │   ", "───┬───", "   │   "}},
      {"ending above a top tee, a line on the left", 1,
       {"       ", "       ", "───    ", "───┬───", "   │   "}, 'V', 4, 1, 3,
       {"   │   ", "   │   ", "───┘   ", "───┬───", "   │   "}},
      {"ending above a cross, a line on the left", 1,
       {"       ", "       ", "───    ", "───┼───", "   │   "}, 'V', 4, 1, 3,
       {"   │   ", "   │   ", "───┤   ", "───┼───", "   │   "}},
      {"top cell, line on the right, nothing above", 1, with(kBlank, 3, "    ───"), 'V', 4, 3,
       5, {"       ", "       ", "   ┌───", "   │   ", "   │   "}},
      {"top cell, line on the right, lines above and below", 1,
       {"   │   ", "   │   ", "    ───", "   │   ", "       "}, 'V', 4, 3, 4,
       {"   │   ", "   │   ", "   ├───", "   │   ", "       "}},
      {"top cell, line on the right, line above only", 1,
       {"   │   ", "   │   ", "    ───", "       ", "       "}, 'V', 4, 3, 4,
       {"   │   ", "   │   ", "   ┌───", "   │   ", "       "}},
      {"one cell between two horizontals", 1, with(kBlank, 3, "─── ───"), 'V', 4, 3, 3,
       with(kBlank, 3, "───┴───")},
      {"one cell beside one horizontal", 1, with(kBlank, 3, "───    "), 'V', 4, 3, 3,
       with(kBlank, 3, "───┐   ")},
      {"double across single does not join", 2, kVertical, 'H', 3, 1, 7,
       with(kVertical, 3, "═══════")},
      {"single down across double does not join", 1, with(kBlank, 3, "═══════"), 'V', 4, 1, 5,
       with(kVertical, 3, "═══│═══")},
      {"double crossing double", 2, {"   ║   ", "   ║   ", "   ║   "}, 'H', 2, 1, 7,
       {"   ║   ", "═══╬═══", "   ║   "}},
      {"style 3 starting on its vertical", 3, {"   │   ", "   │   ", "   │   "}, 'H', 2, 4, 7,
       {"   │   ", "   ╞═══", "   │   "}},
      {"style 4 along the top of its vertical", 4, {"       ", "   ║   ", "   ║   "}, 'H', 1, 1,
       7, {"───╥───", "   ║   ", "   ║   "}},
      {"style 4 down from a horizontal", 4, {"───────", "       ", "       "}, 'V', 4, 1, 3,
       {"───╥───", "   ║   ", "   ║   "}},
      {"style 5 crossing its vertical", 5, {"   █   ", "   █   ", "   █   "}, 'H', 2, 1, 7,
       {"   █   ", "▀▀▀█▀▀▀", "   █   "}},
  };
  return cases;
}

TEST(LineJoins, EveryRuleOnASmallGrid) {
  for (const JoinCase& c : joinCases()) {
    form::FormGrid grid;
    putPicture(grid, c.before);
    // The form is just as large as the picture, so its outer lines and columns are real form
    // edges. The width is counted in cells, because a line character takes several bytes: a row of
    // three blanks, │ and three blanks is 7 cells but 9 bytes in UTF-8.
    const teb::FormExtent form{static_cast<int>(c.before.size()), cellWidth(c.before[0])};
    const form::LineChars& style = form::lineStyleChars(c.style);
    if (c.direction == 'H') {
      teb::drawHorizontal(grid, form, style, c.at, c.from, c.to);
    } else {
      teb::drawVertical(grid, form, style, c.at, c.from, c.to);
    }
    EXPECT_EQ(pictureOf(grid, form.lines, form.columns), c.after) << c.what;
  }
}

// A one-cell line takes the last-cell rule on a vertical and the first-cell rule otherwise.
TEST(LineJoins, OneCellRulesFollowTheTableOrder) {
  using teb::horizontalRole;
  using teb::verticalRole;
  // The flags stand for lines above, below, left and right, then for the first and last cell of
  // the new line; both of those are true for a single cell. With lines above and below, the
  // last-cell rule gives ┤, and a line beyond on the right turns it into ┼.
  EXPECT_EQ(horizontalRole(true, true, true, false, true, true), form::kRightTee);
  EXPECT_EQ(horizontalRole(true, true, false, true, true, true), form::kCross);
  EXPECT_EQ(horizontalRole(true, false, false, true, true, true), form::kBottomLeft);
  EXPECT_EQ(horizontalRole(false, true, true, false, true, true), form::kTopTee);
  // For a vertical the flags are left, right, above and below. Lines on both sides give ┴ by the
  // last-cell rule.
  EXPECT_EQ(verticalRole(true, true, true, false, true, true), form::kBottomTee);
  EXPECT_EQ(verticalRole(true, false, false, true, true, true), form::kTopRight);
  // With a line on the right, the first cell becomes ├ only if there is a line both above and
  // below; with one above alone it becomes ┌, as in the table's top-cell cases.
  EXPECT_EQ(verticalRole(false, true, true, true, true, true), form::kLeftTee);
  EXPECT_EQ(verticalRole(false, true, true, false, true, true), form::kTopLeft);
}

TEST(LineJoins, BoxFromLine3Column5ToLine6Column10KeepsItsInside) {
  form::FormGrid grid;
  putPicture(grid, {"", "", "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx", "xxxxxxxxxxxx"});
  teb::drawBoxFrame(grid, form::lineStyleChars(1), 3, 5, 6, 10);
  EXPECT_EQ(pictureOf(grid, 7, 12),
            (Picture{"            ", "            ", "xxxx┌────┐xx", "xxxx│xxxx│xx",
                     "xxxx│xxxx│xx", "xxxx└────┘xx", "            "}));
  // Style 5 has different characters for the top and bottom edges, ▀ and ▄, so this would catch a
  // frame that used one horizontal for both.
  form::FormGrid solid;
  teb::drawBoxFrame(solid, form::lineStyleChars(5), 1, 1, 3, 4);
  EXPECT_EQ(pictureOf(solid, 3, 4), (Picture{"█▀▀█", "█  █", "█▄▄█"}));
}

// The commands through the marking loop: the drawn line, and the marks that beep.
TEST(LineCommands, DrawnThroughTheMarkingLoop) {
  FormRun box({}, "Down*2 Right*4 Alt-B Down*3 Right*5 Enter");
  EXPECT_EQ(box.picture(6, 11)[2], "    ┌────┐ ");
  EXPECT_EQ(box.picture(6, 11)[5], "    └────┘ ");
  EXPECT_TRUE(box.designer.doc.modified);
  EXPECT_EQ(box.designer.view.line, 3);  // the first cursor stays
  EXPECT_EQ(box.designer.view.column, 5);

  FormRun across({"  │", "  │", "  │"}, "Down Alt-H Right*4 Enter Up Right*6 Alt-V Down*2 Enter");
  EXPECT_EQ(across.picture(3, 8), (Picture{"  │   │ ", "──┼── │ ", "  │   │ "}));
  EXPECT_EQ(across.beeps(), 0);
}

TEST(LineCommands, EndsThatDoNotFitBeepAndDrawNothing) {
  const Picture before = {"ab", "cd"};
  // A line must stay on its line or column and may not run backwards. A box needs at least two
  // lines and two columns, with its second corner below and to the right. The last two scripts
  // mark ends that would fit but leave with Esc, which cancels without a beep.
  for (const std::string keys :
       {"Alt-H Down Enter", "Right Alt-H Left Enter", "Alt-V Right Enter", "Down Alt-V Up Enter",
        "Alt-B Right*3 Enter", "Alt-B Down*3 Enter", "Alt-B Enter", "Down Alt-B Up Right Enter",
        "Alt-H Right*3 Esc", "Alt-B Down Right Esc"}) {
    FormRun run(before, keys);
    EXPECT_EQ(run.picture(4, 6), (Picture{"ab    ", "cd    ", "      ", "      "})) << keys;
    EXPECT_EQ(run.beeps(), keys.ends_with("Esc") ? 0 : 1) << keys;
  }
}

TEST(LineCommands, AtTheFormsEdges) {
  // The last column and the last line of a 60 x 80 form.
  FormRun h({}, "End Alt-H Enter PgDn PgDn Up*2 Alt-V PgDn Enter Home PgDn Alt-H End Enter");
  // Enter straight after Alt-H leaves both corners on one cell. That is a valid line of length
  // one, unlike a box of one cell.
  EXPECT_EQ(h.designer.doc.text.cell(1, 80), 196);
  EXPECT_EQ(h.designer.doc.text.cell(60, 80), 217);  // ┘: the line on 60 meets the vertical
  EXPECT_EQ(h.designer.doc.text.cell(60, 1), 196);
  // The grid can be read past the form's last column, so this shows that nothing spilled over the
  // edge.
  EXPECT_EQ(h.designer.doc.text.cell(1, 81), ' ');
  EXPECT_EQ(h.beeps(), 0);
}

}  // namespace
}  // namespace tebtest
