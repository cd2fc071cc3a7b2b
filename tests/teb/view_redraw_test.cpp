// The view after every kind of move and edit shows exactly the form's cells at its place: the
// redraw leaves out an unchanged view and draws only what scrolled in, so each key script's
// last screen is compared with the whole view worked out from the form itself.
#include <gtest/gtest.h>

#include "designer_run.h"

namespace tebtest {
namespace {

// A form of 200 columns by 100 lines with text spread over it and a box drawn, so that every
// scroll brings in cells that differ.
const std::string kForm =
    "F3 '6' \"200\" Enter \"100\" Enter "
    "Alt-T \"FIRST LINE TEXT\" Enter Down*3 Right*70 Alt-T \"RIGHT OF THE SCREEN EDGE\" Enter "
    "Down*20 Right*40 Alt-T \"FAR DOWN AND RIGHT\" Enter Alt-B Down*4 Right*30 Enter "
    "Down*30 Alt-T \"LOWER TEXT\" Enter Home PgUp*6 ";

::testing::AssertionResult viewMatchesForm(DesignerRun& run) {
  const auto& d = run.designer;
  const platform::Frame& f = run.last();
  for (int r = 0; r < d.view.page; ++r) {
    for (int c = 0; c < 80; ++c) {
      const int line = d.view.topLine + r, column = d.view.leftColumn + c;
      const std::uint8_t want = column <= 200 ? d.doc.text.cell(line, column) : ' ';
      if (f.ch(2 + r, 1 + c) != want || f.attr(2 + r, 1 + c) != d.colours.normal()) {
        return ::testing::AssertionFailure()
               << "screen row " << 2 + r << " column " << 1 + c << " shows "
               << int{f.ch(2 + r, 1 + c)}
               << " for line " << line << " column " << column << " (" << int{want} << ")";
      }
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(ViewRedraw, EveryScrollAndEditLeavesTheWholeViewRight) {
  const char* const scripts[] = {
      "Down*40",                                   // down, one row at a time
      "Down*40 Up*35",                             // and back up
      "Right*120",                                 // sideways
      "Right*150 Left*100",                        // and back
      "Right*79 Ctrl-Right*6 Ctrl-Left",           // five columns at a time
      "Right*79 Ctrl-Right*6 Left*79 Ctrl-Left*3",  // and back
      "PgDn PgDn PgUp",                            // by the page
      "End Down*60 Home",                          // jumps
      "Down*30 Right*100 Alt-T \"TYPED\" Enter Down*2 Up*4 Right*3",  // an edit, then scrolls
      "Down*25 Alt-U Up*3",                        // undo brings back the old text
      "Down*21 Alt-T \"ON THE LAST ROW\" Enter",    // typed, and the view scrolls at once
      "Right*79 Alt-T \"AT THE EDGE\" Enter Up",     // typed at the right edge
      "Down*3 Right*75 Del Del Ins Down*20 Up",    // cells deleted and inserted in the view
  };
  for (const char* keys : scripts) {
    DesignerRun run(kForm + keys);
    EXPECT_TRUE(viewMatchesForm(run)) << keys;
  }
}

// The shown view's own rule: a moved view is drawn in part only while the text that stays
// on screen is the text noted; a change under it, a change on the screen, or a move both
// ways at once asks for the whole view.
TEST(ViewRedraw, AMovedViewIsDrawnInPartOnlyOverUnchangedText) {
  std::vector<std::string> grid(102, std::string(200, '.'));
  for (std::size_t r = 0; r < grid.size(); ++r) grid[r][r] = 'X';
  platform::Video video;
  auto rowsFrom = [&](int line) {
    return std::span<const std::string>(grid).subspan(static_cast<std::size_t>(line - 1));
  };
  teb::ShownView shown;
  shown.note(rowsFrom(10), 10, 1, 22, 0x17, video);
  int byRows = 0, byColumns = 0;
  EXPECT_TRUE(shown.unchanged(rowsFrom(10), 10, 1, 22, 0x17, video));
  EXPECT_TRUE(shown.moved(rowsFrom(11), 11, 1, 22, 0x17, video, byRows, byColumns));
  EXPECT_EQ(byRows, 1);
  EXPECT_TRUE(shown.moved(rowsFrom(10), 10, 6, 22, 0x17, video, byRows, byColumns));
  EXPECT_EQ(byColumns, 5);
  EXPECT_FALSE(shown.moved(rowsFrom(11), 11, 6, 22, 0x17, video, byRows, byColumns));  // both
  EXPECT_FALSE(shown.moved(rowsFrom(40), 40, 1, 22, 0x17, video, byRows, byColumns));  // a page
  grid[20][5] = 'Y';  // under the part that stays
  EXPECT_FALSE(shown.unchanged(rowsFrom(10), 10, 1, 22, 0x17, video));
  EXPECT_FALSE(shown.moved(rowsFrom(11), 11, 1, 22, 0x17, video, byRows, byColumns));
  grid[20][5] = '.';
  video.put(5, 5, platform::Cell{'!', 7});  // something else wrote on the view
  EXPECT_FALSE(shown.moved(rowsFrom(11), 11, 1, 22, 0x17, video, byRows, byColumns));
}

}  // namespace
}  // namespace tebtest
