#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "platform/text/cp437.h"
#include "platform/video.h"

namespace platform {
namespace {

TEST(Video, OutsideCellsReadBlankAndIgnoreWrites) {
  Video v;
  v.put(0, 1, Cell{'X', 1});
  v.put(26, 80, Cell{'X', 1});
  v.put(1, 81, Cell{'X', 1});
  for (const Cell& c : v.cells()) EXPECT_EQ(c, (Cell{' ', 7}));
  EXPECT_EQ(v.at(0, 0), (Cell{' ', 7}));
}

TEST(Video, ScrollUpMovesRowsAndBlanksWithTheGivenAttribute) {
  Video v;
  for (int r = 1; r <= 5; ++r) v.put(r, 2, Cell{static_cast<std::uint8_t>('0' + r), 7});
  v.scrollUp(2, 2, 4, 3, 1, 0x1F);
  EXPECT_EQ(v.at(1, 2).ch, '1');
  EXPECT_EQ(v.at(2, 2).ch, '3');
  EXPECT_EQ(v.at(3, 2).ch, '4');
  EXPECT_EQ(v.at(4, 2), (Cell{' ', 0x1F}));
  EXPECT_EQ(v.at(5, 2).ch, '5');
  v.scrollUp(1, 1, 25, 80, 0, 0x70);
  EXPECT_EQ(v.at(25, 80), (Cell{' ', 0x70}));
  EXPECT_EQ(v.at(1, 2), (Cell{' ', 0x70}));
}

// Moving rows and columns in place: every cell of the rectangle takes what was at its source
// before the move began, whichever way the rows go; what nothing moved into keeps its cell.
TEST(Video, MoveCellsTakesEveryCellFromWhereItWasBefore) {
  Video start;
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      start.put(r, c, {static_cast<std::uint8_t>(r * 7 + c), static_cast<std::uint8_t>(r)});
    }
  }
  for (const int rows : {-21, -3, -1, 0, 1, 3, 21}) {
    for (const int cols : {-79, -5, -1, 0, 1, 5, 79}) {
      Video got = start;
      got.moveCells(2, 23, rows, cols);
      Video expected = start;
      for (int r = 2; r <= 23; ++r) {
        const int from = r + rows;
        if (from < 2 || from > 23) continue;
        for (int c = 1; c <= kScreenCols; ++c) {
          const int src = c + cols;
          if (src >= 1 && src <= kScreenCols) expected.put(r, c, start.at(from, src));
        }
      }
      EXPECT_EQ(got.cells(), expected.cells()) << rows << " rows, " << cols << " columns";
    }
  }
}

// A run must land on exactly the cells that putting its cells one by one would: clipped at
// every edge, its text offset kept when it starts left of the screen, blanks after the text.
TEST(Video, RunsWriteTheCellsThatPutWouldWriteOneByOne) {
  struct Case {
    int row, col;
    std::string text;
    int count;
  };
  const std::vector<Case> cases = {
      {3, 5, "abc", 3},           {3, 5, "abc", 6},  // blanks after the text
      {3, 5, "abcdef", 2},        {3, 78, "abcdef", 6},  // cut at the right edge
      {3, -2, "abcdef", 6},       {3, -10, "abcdef", 20},  // starts left of the screen
      {3, 81, "abc", 3},          {3, 1, "", 80},    {0, 1, "abc", 3},
      {26, 1, "abc", 3},          {25, 80, "xyz", 1}, {3, 5, "abc", 0},
      {3, 5, "abc", -4},          {3, INT_MIN, "abc", INT_MAX},  // no wrap onto the screen
      {3, INT_MAX, "abc", INT_MAX}, {3, 1, std::string(200, 'q'), INT_MAX},
  };
  for (const Case& k : cases) {
    for (const bool keep : {false, true}) {
      Video expected, got;
      for (Video* v : {&expected, &got}) {
        for (int c = 1; c <= kScreenCols; ++c) v->putAttr(k.row, c, static_cast<std::uint8_t>(c));
      }
      // From the first column on the screen: cells left of it are left out.
      for (long long i = std::max(0LL, 1LL - k.col); i < k.count && k.col + i <= kScreenCols;
           ++i) {
        const auto at = static_cast<std::size_t>(i);
        const auto ch = at < k.text.size() ? static_cast<std::uint8_t>(k.text[at])
                                           : std::uint8_t{' '};
        const int col = static_cast<int>(k.col + i);
        if (keep) {
          expected.putChar(k.row, col, ch);
        } else {
          expected.put(k.row, col, {ch, 0x1E});
        }
      }
      if (keep) {
        got.putRunChars(k.row, k.col, k.text, k.count);
      } else {
        got.putRun(k.row, k.col, k.text, k.count, 0x1E);
      }
      EXPECT_EQ(got.cells(), expected.cells())
          << k.row << "," << k.col << " " << k.text << " " << k.count << (keep ? " keep" : "");
    }
  }
}

}  // namespace
}  // namespace platform
