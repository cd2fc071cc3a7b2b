// Alt-J: the picker's window, the highlight's moves and wrap-arounds, the pick written at the
// cursor, the remembered position and last pick, and Esc.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"

namespace tebtest {
namespace {

// Scripted keys open the picker, and the checks read either the last frame, with the window still
// open, or the form and joinPicker after Enter or Esc has closed it. The highlight is held as a
// screen row and column, on rows 16, 18, 20 and 22 and columns 19 to 64 in steps of 3. That state
// outlives the window, so a later Alt-J in the same run starts from it.
TEST(JoinPicker, TheWindow) {
  FormRun run({}, "Alt-J");
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 13, 7, 76), " ┌" + times("─", 58) + "┬" + times("─", 7) + "┐ ");
  EXPECT_EQ(rowText(f, 14, 8, 75),
            "│  Use Cursor keys to select,  ◄──┘ = Pick,  ESC = cancel  │   ☺   │");
  EXPECT_EQ(rowText(f, 15, 8, 75), "├" + times("─", 58) + "┴" + times("─", 7) + "┤");
  EXPECT_EQ(rowText(f, 16, 8, 75),
            "│          ┌  ─  ┬  ┐  ╔  ═  ╦  ╗  ╒  ╤  ╦  ╕  ╓  ┬  ╥  ╖" + std::string(10, ' ') +
                "│");
  EXPECT_EQ(rowText(f, 17, 8, 75), "│" + std::string(66, ' ') + "│");
  EXPECT_EQ(rowText(f, 18, 8, 75),
            "│          ├  ╞  ╡  ┤  ╠  ╟  ╢  ╣  █  ▄  ▀  ▌  ▐" + std::string(19, ' ') + "│");
  EXPECT_EQ(rowText(f, 20, 8, 75),
            "│          │  ┼  ╪  │  ║  ╬  ╫  ║  ┼  ╪  ╬  ╫" + std::string(22, ' ') + "│");
  EXPECT_EQ(rowText(f, 22, 8, 75),
            "│          └  ─  ┴  ┘  ╚  ═  ╩  ╝  ╘  ╧  ╩  ╛  ╙  ╨  ┴  ╜" + std::string(10, ' ') +
                "│");
  EXPECT_EQ(rowText(f, 23, 7, 76), " └" + times("─", 66) + "┘ ");
  EXPECT_EQ(f.attr(13, 7), 7);
  EXPECT_EQ(f.attr(13, 8), 31);
  EXPECT_EQ(f.attr(16, 19), 112);  // the highlight
  EXPECT_EQ(f.attr(16, 22), 31);
  EXPECT_EQ(f.cursor.row, 16);
  EXPECT_EQ(f.cursor.col, 19);
}

TEST(JoinPicker, MovesAndWrapArounds) {
  struct Case {
    std::string keys;
    std::string picked;
    int row, column;
  };
  // Left and Right wrap within a row: row 18 ends with its thirteenth character at 19 + 12 * 3 =
  // 55, and row 20, with twelve, still stops on a blank at 55. Up and Down keep the column, so
  // Left Down lands at 64, past the characters of row 18, and picks a blank.
  const std::vector<Case> cases = {
      {"", "┌", 16, 19},           {"Right", "─", 16, 22},
      {"Left", "╖", 16, 64},       {"Right*15 Right", "┌", 16, 19},
      {"Up", "└", 22, 19},         {"Up Down", "┌", 16, 19},
      {"Down Left", "▐", 18, 55},  {"Down Left Right", "├", 18, 19},
      {"Down Right*12", "▐", 18, 55}, {"Down*2 Left*2", "╫", 20, 52},
      {"Down*2 Right*12", " ", 20, 55}, {"Down*3 Right*15", "╜", 22, 64},
      {"Left Down", " ", 18, 64},
  };
  for (const Case& c : cases) {
    FormRun run({"x"}, "Down Right Alt-J " + c.keys + " Enter");
    EXPECT_EQ(run.picture(2, 3)[1], " " + c.picked + " ") << c.keys;
    EXPECT_EQ(run.picture(1, 1)[0], "x") << c.keys;
    EXPECT_EQ(run.designer.joinPicker.row, c.row) << c.keys;
    EXPECT_EQ(run.designer.joinPicker.column, c.column) << c.keys;
  }
}

TEST(JoinPicker, RemembersItsPlaceAndTheLastPick) {
  // The second Alt-J is answered with Enter alone, so the second ╞ proves that the highlight came
  // back to row 18, column 22.
  FormRun run({}, "Alt-J Down Right Enter Right Alt-J Enter Right Alt-J");
  EXPECT_EQ(run.picture(1, 3)[0], "╞╞ ");
  EXPECT_EQ(run.designer.joinPicker.lastPicked, 198);
  EXPECT_EQ(run.last().ch(14, 71), 198);  // the heading shows the last pick
  EXPECT_EQ(run.last().attr(18, 22), 112);

  // Esc keeps the moved highlight but writes nothing and leaves lastPicked at 0.
  FormRun esc({"x"}, "Alt-J Right Esc Alt-J");
  EXPECT_EQ(esc.picture(1, 2)[0], "x ");
  EXPECT_EQ(esc.designer.joinPicker.lastPicked, 0);
  EXPECT_EQ(esc.last().ch(14, 71), 0);  // shown as a blank
  EXPECT_EQ(esc.last().attr(16, 22), 112);
}

}  // namespace
}  // namespace tebtest
