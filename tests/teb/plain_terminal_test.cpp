// The designer's screens as a terminal without the PC glyphs shows them (the ASCII tier of
// the terminal backend): the five line styles and three shades stay apart on the status
// line, the join picker keeps its classes of lines, help page 1 shows arrows and bullets.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "drawing_support.h"
#include "platform/text/cp437.h"

namespace tebtest {
namespace {

std::string asciiRow(const platform::Frame& f, int row, int from = 1, int to = 80) {
  std::string s;
  for (int c = from; c <= to; ++c) s += platform::cp437ToAscii(f.ch(row, c));
  return s;
}

TEST(PlainTerminal, TheStatusLineTellsEveryStyleAndShadeApart) {
  // F9 steps the line style, F10 the shade; the status line at each wait after the pause.
  DesignerRun run("F9 F9 F9 F9 F10 F10");
  const auto& all = run.frames();
  ASSERT_EQ(all.size(), 8u);
  const std::vector<platform::Frame> f(all.begin() + 1, all.end());
  const std::string styles = "+#=H@";
  const std::string shades = ".:%";
  for (std::size_t k = 0; k < f.size(); ++k) {
    const char style = styles[std::min<std::size_t>(k, 4)];
    const char shade = shades[k < 5 ? 0 : k - 4];
    EXPECT_EQ(asciiRow(f[k], 25, 1, 39),
              std::string("|F8=Run TAV  F9=Line (") + style + ")  F10=Shade (" + shade + ")")
        << "frame " << k;
  }
}

TEST(PlainTerminal, TheJoinPickerKeepsSingleDoubleMixedAndBlocksApart) {
  FormRun run({}, "Alt-J");
  const platform::Frame& f = run.last();
  EXPECT_EQ(asciiRow(f, 14, 8, 75),
            "|  Use Cursor keys to select,  <--+ = Pick,  ESC = cancel  |   o   |");
  EXPECT_EQ(asciiRow(f, 16, 19, 64), "+  -  +  +  #  =  #  #  =  =  #  =  H  +  H  H");
  EXPECT_EQ(asciiRow(f, 18, 19, 55), "+  =  =  +  #  H  H  #  @  @  @  @  @");
  EXPECT_EQ(asciiRow(f, 20, 19, 52), "|  +  =  |  H  #  H  H  +  =  #  H");
  EXPECT_EQ(asciiRow(f, 22, 19, 64), "+  -  +  +  #  =  #  #  =  =  #  =  H  H  +  H");
}

TEST(PlainTerminal, HelpPageOneShowsArrowsBulletsAndShades) {
  DesignerRun run("F1");
  const platform::Frame& page = run.last();
  EXPECT_EQ(asciiRow(page, 1, 61, 80), "==== Help 1 of 2 ==#");
  EXPECT_EQ(asciiRow(page, 2, 1, 30), "H..........................   ");
  EXPECT_EQ(asciiRow(page, 3),
            "H | / <> / Ctrl-</>         = Move 1 line/1 space   (Ctrl-</> moves 5 spaces)  H");
  EXPECT_EQ(asciiRow(page, 9, 1, 8), "H *Box  ");
  EXPECT_EQ(asciiRow(page, 25, 1, 3), "#==");
}

}  // namespace
}  // namespace tebtest
