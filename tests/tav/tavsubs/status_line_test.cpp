// SAYAT and STATUSMSG: corrected coordinates, the cursor after the text, the centring on row
// 25 with halves to the even column, and the bare grey bar.
#include <gtest/gtest.h>

#include "lib/screen/screen.h"
#include "support/headless.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

TEST(SayAt, CorrectsWhatIsOutsideTheScreenInTheCallersVariables) {
  testsupport::HeadlessMachine hm;
  int row = 0, col = 81, attr = 0;
  // Each argument is out of range, and row, column and attribute are corrected separately to 1, 1
  // and 7.
  SAYAT(row, col, attr, "Hi");
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 1);
  EXPECT_EQ(attr, 7);
  EXPECT_EQ(hm.screen().row(1, 1, 2), "Hi");
  EXPECT_EQ(hm.screen().attr(1, 1), 7);
  EXPECT_EQ(hm.video().cursor(), (platform::Cursor{1, 3, true}));

  row = 26;
  col = 75;
  attr = 31;
  // Row 26 falls back to 1 while column 75 is valid and stays. Six of the eight letters fit in
  // columns 75 to 80, and the cursor stops at 80 instead of passing the edge.
  SAYAT(row, col, attr, "overlong");
  EXPECT_EQ(row, 1);
  EXPECT_EQ(col, 75);
  EXPECT_EQ(hm.screen().row(1, 75, 80), "overlo") << "cut at the edge of the screen";
  EXPECT_EQ(hm.video().cursor().col, 80);
}

TEST(StatusMsg, CentresOnRow25WithHalvesToTheEvenColumn) {
  struct Case {
    std::size_t length;
    int column;
  };
  for (const Case& c : {Case{0, 40}, Case{1, 40}, Case{2, 39}, Case{3, 38}, Case{20, 30},
                        Case{21, 30}, Case{23, 28}, Case{76, 2}, Case{78, 1}, Case{79, 0},
                        Case{80, 0}}) {
    // The column is 40 minus half the length, with a half going to the even number: 1 gives 39.5
    // and so 40, 3 gives 38.5 and so 38.
    EXPECT_EQ(centredColumn(c.length), c.column) << c.length;
  }
  testsupport::HeadlessMachine hm;
  screen::WRITEAT(25, 1, 31, std::string(80, 'x'));
  STATUSMSG("Twenty characters!!");  // 19
  STATUSMSG("Twenty characters!!!");
  const platform::Frame f = hm.screen();
  EXPECT_EQ(f.row(25, 30, 49), "Twenty characters!!!");
  EXPECT_EQ(f.attr(25, 30), 112);
  EXPECT_EQ(f.attr(25, 49), 112);
  // 119 is grey on grey, so the x's are still in the cells but can't be seen.
  EXPECT_EQ(f.attr(25, 29), 119);
  EXPECT_EQ(f.attr(25, 50), 119);
  EXPECT_EQ(f.ch(25, 1), 'x') << "the characters stay under the bar";
  EXPECT_EQ(hm.video().cursor(), (platform::Cursor{25, 50, true}));

  // Both lengths centre to column 0, which is off the screen, yet the whole text must appear from
  // column 1.
  for (const std::size_t n : {79u, 80u}) {
    STATUSMSG(std::string(n, 'm'));
    EXPECT_EQ(hm.screen().row(25, 1, static_cast<int>(n)), std::string(n, 'm')) << n;
  }
}

TEST(StatusMsg, AnEmptyTextLeavesABlankGreyBar) {
  testsupport::HeadlessMachine hm;
  STATUSMSG("Something");
  STATUSMSG("");
  const platform::Frame f = hm.screen();
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(f.attr(25, c), 119) << c;
}

}  // namespace
}  // namespace tav
