// The block commands: the copy and move rule on small grids (the order of copying, the
// overlap rule, the width cut at the last column, the destinations that beep), then Alt-C,
// Alt-M, Alt-E, Alt-S and Alt-Z through key scripts, with the block travelling on screen.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"
#include "teb/block_copy.h"

namespace tebtest {
namespace {

struct CopyCase {
  const char* what;
  Picture before;
  teb::Block block;
  int line, column;
  bool move;
  bool acts;
  Picture after;
};

TEST(BlockCopy, OrderOverlapAndCut) {
  const Picture column = {"A", "B", "C", " "};
  const std::vector<CopyCase> cases = {
      {"move left by one on the same lines", {" ABC ", " DEF "}, {1, 2, 2, 4}, 1, 1, true, true,
       {"ABC  ", "DEF  "}},
      {"move right by one on the same lines", {"ABC  "}, {1, 1, 1, 3}, 1, 2, true, true,
       {" ABC "}},
      {"move on the same lines, no overlap", {"AB   "}, {1, 1, 1, 2}, 1, 4, true, true,
       {"   AB"}},
      {"move down by one: bottom line first", column, {1, 1, 3, 1}, 2, 1, true, true,
       {" ", "A", "B", "C"}},
      {"copy down by one", column, {1, 1, 3, 1}, 2, 1, false, true, {"A", "A", "B", "C"}},
      {"move up by one: top line first", {" ", "A", "B", "C"}, {2, 1, 4, 1}, 1, 1, true, true,
       {"A", "B", "C", " "}},
      {"move down and right, overlapping", {"AB ", "CD ", "   "}, {1, 1, 2, 2}, 2, 2, true,
       true, {"   ", " AB", " CD"}},
      {"copy overwrites, blanks included", {"A B", "xxx"}, {1, 1, 1, 3}, 2, 1, false, true,
       {"A B", "A B"}},
      {"width cut at the last column", {"AB   "}, {1, 1, 1, 2}, 1, 5, false, true, {"AB  A"}},
      {"a move cut at the last column blanks what it moved", {"ABC  "}, {1, 1, 1, 3}, 1, 4,
       true, true, {"  CAB"}},
      {"bottom passing the last line: nothing", column, {1, 1, 2, 1}, 4, 1, false, false,
       column},
      {"onto itself: nothing", column, {1, 1, 2, 1}, 1, 1, true, false, column},
  };
  for (const CopyCase& c : cases) {
    form::FormGrid grid;
    putPicture(grid, c.before);
    const teb::FormExtent form{static_cast<int>(c.before.size()), cellWidth(c.before[0])};
    EXPECT_EQ(teb::copyBlockTo(grid, form, c.block, c.line, c.column, c.move), c.acts) << c.what;
    EXPECT_EQ(pictureOf(grid, form.lines, form.columns), c.after) << c.what;
  }
}

TEST(BlockCommands, CopyAndMoveThroughTheMarkingLoop) {
  const Picture p = {"ab", "cd"};
  FormRun copy(p, "Alt-C Down Right Enter Down*2 Right*3 Enter");
  EXPECT_EQ(copy.picture(4, 6), (Picture{"ab    ", "cd    ", "   ab ", "   cd "}));
  FormRun move(p, "Alt-M Down Right Enter Down*2 Right*3 Enter");
  EXPECT_EQ(move.picture(4, 6), (Picture{"      ", "      ", "   ab ", "   cd "}));
  EXPECT_EQ(move.beeps(), 0);
  EXPECT_EQ(move.designer.view.line, 1);  // the cursor stays at the first corner
  // At the form's right edge the block is cut to the columns left.
  FormRun edge(p, "Alt-C Down Right Enter End Enter");
  EXPECT_EQ(edge.designer.doc.text.row(1).substr(78, 3), " a ");
  EXPECT_EQ(edge.designer.doc.text.row(2).substr(78, 3), " c ");
}

TEST(BlockCommands, TheBlockTravelsWithTheSecondCursor) {
  FormRun run({"ab", "cd"}, "Alt-C Down Right Enter Down*3 Right*5");
  const platform::Frame& f = run.last();
  EXPECT_EQ(f.row(5, 6, 8), "ab ");
  EXPECT_EQ(f.row(6, 6, 8), "cd ");
  EXPECT_EQ(f.attr(5, 6), 31);
  EXPECT_EQ(f.ch(2, 1), 'C');  // the mark at the block's corner
  EXPECT_EQ(f.attr(2, 1), 240);
  EXPECT_EQ(f.row(3, 1, 2), "cd");
  EXPECT_EQ(f.row(25, 66, 80), "Bot:4 Col:6    ");
  EXPECT_EQ(f.cursor.row, 5);
  EXPECT_EQ(f.cursor.col, 6);
  // The image moves on: the cells it stood on show the form again.
  FormRun on({"ab", "cd"}, "Alt-C Down Right Enter Down*3 Right*5 Right");
  EXPECT_EQ(on.last().row(5, 6, 8), " ab");

  // Near the screen's edges only what fits is shown.
  FormRun edge({"abcde"}, "Alt-C Right*4 Enter End Left*2 Down*30");
  EXPECT_EQ(edge.last().row(23, 78, 80), "abc");
  EXPECT_EQ(edge.last().row(24, 1, 10), edge.hm.terminal().frames()[0].row(24, 1, 10));
}

TEST(BlockCommands, ACopyPassingLine100BeepsAndCopiesNothing) {
  const Picture p = {"A", "B", "C"};
  FormRun past(p, "Alt-C Down*2 Enter PgDn*4 Up Enter", {100, 80});
  EXPECT_EQ(past.beeps(), 1);
  EXPECT_EQ(past.designer.doc.text.cell(99, 1), ' ');
  EXPECT_EQ(past.designer.doc.text.cell(100, 1), ' ');
  EXPECT_EQ(past.designer.doc.text.cell(101, 1), ' ');
  FormRun fits(p, "Alt-C Down*2 Enter PgDn*4 Up*2 Enter", {100, 80});
  EXPECT_EQ(fits.beeps(), 0);
  EXPECT_EQ(fits.designer.doc.text.cell(98, 1), 'A');
  EXPECT_EQ(fits.designer.doc.text.cell(100, 1), 'C');
}

TEST(BlockCommands, MarksThatDoNotFitBeepAndChangeNothing) {
  const Picture p = {"ab", "cd"};
  for (const std::string keys :
       {"Down Right Alt-E Up Enter", "Down Right Alt-E Left Enter", "Down Right Alt-S Up Enter",
        "Down Right Alt-C Up Left Enter", "Down Right Alt-M Left Enter",
        "Alt-C Right Enter Enter", "Alt-M Down Right Enter Enter"}) {
    FormRun run(p, keys);
    EXPECT_EQ(run.picture(3, 3), (Picture{"ab ", "cd ", "   "})) << keys;
    EXPECT_EQ(run.beeps(), 1) << keys;
  }
  // A block that beeps asks for no destination: the next key is the edit loop's again.
  FormRun next(p, "Down Right Alt-C Up Enter Alt-1");
  EXPECT_EQ(next.designer.doc.text.cell(2, 2), 147);
  for (const std::string keys : {"Alt-E Down Esc", "Alt-C Down Enter Right Esc"}) {
    FormRun esc(p, keys);
    EXPECT_EQ(esc.picture(2, 2), p) << keys;
    EXPECT_EQ(esc.beeps(), 0) << keys;
  }
}

TEST(BlockCommands, EraseShadeAndTheContinuousShadeMarker) {
  const Picture p = {"┌──┐x", "│ab│x", "└──┘x"};
  FormRun erase(p, "Alt-E Down*2 Right*3 Enter");
  EXPECT_EQ(erase.picture(3, 5), (Picture{"    x", "    x", "    x"}));
  FormRun shade(p, "Down Right F10 F10 Alt-S Right Enter");
  EXPECT_EQ(shade.picture(3, 5)[1], "│▓▓│x");
  EXPECT_EQ(shade.picture(3, 5)[0], "┌──┐x");
  FormRun one(p, "Alt-S Enter");
  EXPECT_EQ(one.picture(1, 5)[0], "░──┐x");
  FormRun marker(p, "Down Right Alt-Z Right*3 Alt-Z");
  EXPECT_EQ(marker.picture(2, 5)[1], "│≡b│≡");
  EXPECT_TRUE(marker.designer.doc.modified);
}

}  // namespace
}  // namespace tebtest
