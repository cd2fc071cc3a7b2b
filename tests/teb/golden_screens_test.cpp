// The designer's main screens whole, as text: the start-up pause and the edit screen with its
// two status lines, before and after the cursor and the line style move.
#include <gtest/gtest.h>

#include "designer_run.h"

namespace tebtest {
namespace {

using testsupport::screenIs;

const std::string kTitle =
    "│Zor Form Design  (TEB    V 2.0)                    Zor Software, Linux edition│";

std::vector<std::string> withRows(std::vector<std::string> rows24and25) {
  std::vector<std::string> screen(23, "");
  screen[0] = kTitle;
  screen.insert(screen.end(), rows24and25.begin(), rows24and25.end());
  return screen;
}

TEST(GoldenScreens, StartUpPause) {
  DesignerRun run("", RunOptions::atStart());
  EXPECT_TRUE(screenIs(run.afterKey(0),
                       withRows({"", "░░░░░░░░░░░░░░░░░░░░░░░Press any key to continue. . . "
                                     "░░░░░░░░░░░░░░░░░░░░░░░░░░"})));
}

TEST(GoldenScreens, EditScreenAndItsStatusLines) {
  DesignerRun run("Down Right F9");
  EXPECT_TRUE(screenIs(
      run.afterKey(0),
      withRows({"│F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit",
                "│F8=Run TAV  F9=Line (┌)  F10=Shade (░)  Row:1│60 Col:1│80       Form:"})));
  EXPECT_TRUE(screenIs(
      run.afterKey(3),
      withRows({"│F1=Help  F2=Save  F3=New Form  F4=Load  F5=Print  F7=Fonts  Alt-U=UnDo  [Q]uit",
                "│F8=Run TAV  F9=Line (╔)  F10=Shade (░)  Row:2│60 Col:2│80       Form:"})));
}

}  // namespace
}  // namespace tebtest
