// SHOWBLK: the window onto a form of 200-character rows.
#include <gtest/gtest.h>

#include <vector>

#include "lib/screen/screen.h"
#include "support/headless.h"

namespace screen {
namespace {

using testsupport::HeadlessMachine;

// Row r starts with the letter r places after "a", and each column moves on by one letter. A wrong
// row or a shifted column therefore shows up, except for a shift by a multiple of 26, where the
// letters repeat.
std::vector<std::string> formRows(int count) {
  std::vector<std::string> rows;
  for (int r = 0; r < count; ++r) {
    std::string row(200, ' ');
    for (int c = 0; c < 200; ++c)
      row[static_cast<std::size_t>(c)] = static_cast<char>('a' + (c + r) % 26);
    rows.push_back(row);
  }
  return rows;
}

TEST(ShowBlk, ColumnsRowsAndTheEndOfTheRow) {
  const std::vector<std::string> form = formRows(5);
  struct Case {
    int firstColumn, width, rowLength, cursorCol;
    std::string shown;  // what screen row 2 shows from the cursor's column, width cells
  };
  // Form columns count from 1, so column 150 is index 149: 51 characters remain up to column 200,
  // and 29 blanks fill the width of 80. With row length 8, columns 5 to 8 give 4 characters and 6
  // blanks. Column 0 lies before the text and shows as a blank.
  const std::vector<Case> cases = {
      {1, 80, 200, 1, form[0].substr(0, 80)},
      {150, 80, 200, 1, form[0].substr(149) + std::string(29, ' ')},
      {200, 3, 200, 1, form[0].substr(199) + "  "},
      {5, 10, 8, 1, form[0].substr(4, 4) + std::string(6, ' ')},  // row length, not the text
      {1, 80, 250, 1, form[0].substr(0, 80)},
      {190, 20, 250, 1, form[0].substr(189) + std::string(9, ' ')},  // past the row's text
      {0, 3, 200, 1, " " + form[0].substr(0, 2)},
      {1, 10, 200, 75, form[0].substr(0, 6)},  // the screen row ends first
  };
  for (const Case& k : cases) {
    HeadlessMachine hm;
    // SHOWBLK takes its screen position from the cursor, so it must be set before the call; the
    // checks below also require it to be unmoved afterwards.
    hm.video().cursor() = {2, k.cursorCol, false, platform::CursorShape::Underline};
    SHOWBLK(std::span<const std::string>(form), k.rowLength, 1, k.firstColumn, k.width, 0x17);
    const platform::Frame f = hm.screen();
    // The last case would end at column 75 + 10 - 1 = 84, so the compared range is cut at column
    // 80.
    const int to = std::min(80, k.cursorCol + k.width - 1);
    EXPECT_EQ(f.row(2, k.cursorCol, to), k.shown) << k.firstColumn << " " << k.width;
    EXPECT_EQ(f.attr(2, to), 0x17);
    EXPECT_EQ(f.row(3), std::string(80, ' '));
    EXPECT_EQ(f.cursor.row, 2);
    EXPECT_EQ(f.cursor.col, k.cursorCol);
  }
}

TEST(ShowBlk, ShowsRowsOneUnderAnotherAndNoMoreThanTheFormHas) {
  const std::vector<std::string> form = formRows(5);
  HeadlessMachine hm;
  hm.video().cursor() = {2, 1, true, platform::CursorShape::Underline};
  // From form line 3: only lines 3-5 exist although 22 rows are asked for.
  SHOWBLK(std::span<const std::string>(form).subspan(2), 200, 22, 1, 80, 7);
  // The span starts at form[2], so form[2] to form[4] land on screen rows 2 to 4, and row 5 must
  // stay blank.
  const platform::Frame f = hm.screen();
  EXPECT_EQ(f.row(2), form[2].substr(0, 80));
  EXPECT_EQ(f.row(4), form[4].substr(0, 80));
  EXPECT_EQ(f.row(5), std::string(80, ' '));
}

TEST(ShowBlk, Attribute255WritesCharactersOnly) {
  const std::vector<std::string> form = formRows(1);
  HeadlessMachine hm;
  // Only the first cell gets a special attribute. The second must keep its 7, which shows that
  // each cell retains its own attribute.
  hm.video().putAttr(2, 1, 0x4F);
  hm.video().cursor() = {2, 1, true, platform::CursorShape::Underline};
  SHOWBLK(form, 200, 1, 1, 2, kKeepAttr);
  EXPECT_EQ(hm.screen().at(2, 1), (platform::Cell{'a', 0x4F}));
  EXPECT_EQ(hm.screen().at(2, 2), (platform::Cell{'b', 7}));
}

}  // namespace
}  // namespace screen
