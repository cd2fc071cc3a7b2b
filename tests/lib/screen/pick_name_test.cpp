// PICKNAME: the five-column pick list, driven by key scripts through the headless terminal.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "lib/screen/screen.h"
#include "support/headless.h"

namespace screen {
namespace {

using testsupport::HeadlessMachine;

constexpr int kNormal = 0x1E, kHighlight = 0x70, kClear = 0x17;

// Element 0 is the pattern, as the file picker leaves it; names 1..n are "Fnn.ZRK" padded.
std::vector<std::string> names(int n) {
  std::vector<std::string> v{"*.ZRK"};
  for (int k = 1; k <= n; ++k) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "F%02d.ZRK     ", k);
    v.emplace_back(buf);
  }
  return v;
}

struct Pick {
  int count = 0;
  int result = -1;
  bool returned = false;
  platform::Frame last;  // the frame at the last key wait
  std::vector<platform::Frame> frames;
};

Pick pick(int n, const std::string& script) {
  HeadlessMachine hm(script);
  Pick p;
  p.count = n;
  const auto list = names(n);
  p.returned =
      hm.run([&] { PICKNAME(list, p.count, p.result, 6, kNormal, kHighlight, kClear, 0); });
  p.frames = hm.terminal().frames();
  p.last = hm.terminal().lastFrame();
  return p;
}

// The rows and columns of the cells in the highlight attribute on rows 17-23.
std::vector<std::pair<int, int>> highlighted(const platform::Frame& f) {
  std::vector<std::pair<int, int>> cells;
  for (int r = 17; r <= 23; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (f.attr(r, c) == kHighlight) cells.emplace_back(r, c);
    }
  }
  return cells;
}

// The highlight covers exactly the 12 cells from (row, col).
void expectHighlightAt(const platform::Frame& f, int row, int col) {
  std::vector<std::pair<int, int>> want;
  for (int c = col; c < col + 12; ++c) want.emplace_back(row, c);
  EXPECT_EQ(highlighted(f), want);
}

TEST(PickName, FortyNamesDownFromNameThirtyFiveMovesTheViewOneColumn) {
  const Pick p = pick(40, "Down*34 Down Enter");
  ASSERT_TRUE(p.returned);
  const platform::Frame& atStart = p.frames.front();
  EXPECT_EQ(atStart.row(17),
            "  F01.ZRK         F08.ZRK         F15.ZRK         F22.ZRK         F29.ZRK       ");
  EXPECT_EQ(atStart.row(23),
            "  F07.ZRK         F14.ZRK         F21.ZRK         F28.ZRK         F35.ZRK       ");
  expectHighlightAt(atStart, 17, 3);
  expectHighlightAt(p.frames[34], 23, 67);  // name 35

  const platform::Frame& f = p.last;
  EXPECT_EQ(f.row(17),
            "  F08.ZRK         F15.ZRK         F22.ZRK         F29.ZRK         F36.ZRK       ");
  EXPECT_EQ(f.row(21),
            "  F12.ZRK         F19.ZRK         F26.ZRK         F33.ZRK         F40.ZRK       ");
  EXPECT_EQ(f.row(22),
            "  F13.ZRK         F20.ZRK         F27.ZRK         F34.ZRK                       ");
  EXPECT_EQ(f.row(23),
            "  F14.ZRK         F21.ZRK         F28.ZRK         F35.ZRK                       ");
  expectHighlightAt(f, 17, 67);
  EXPECT_EQ(f.attr(17, 3), kNormal);
  EXPECT_EQ(f.attr(22, 67), kClear);
  EXPECT_EQ(p.count, 36);
  EXPECT_EQ(p.result, 0);
}

TEST(PickName, FortyNamesRightFromNameThirtyFourRestsOnTheLastName) {
  const Pick p = pick(40, "Down*33 Right Enter");
  ASSERT_TRUE(p.returned);
  expectHighlightAt(p.frames[33], 22, 67);  // name 34, first view
  EXPECT_EQ(p.last.row(17),
            "  F08.ZRK         F15.ZRK         F22.ZRK         F29.ZRK         F36.ZRK       ");
  expectHighlightAt(p.last, 21, 67);
  EXPECT_EQ(p.count, 40);
}

TEST(PickName, ThreeNames) {
  const Pick p = pick(3, "Right Left Up Enter");
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.frames[0].row(17), "  F01.ZRK     " + std::string(66, ' '));
  EXPECT_EQ(p.frames[0].row(20), std::string(80, ' '));
  EXPECT_EQ(p.frames[0].attr(20, 3), kClear);
  expectHighlightAt(p.frames[1], 19, 3);  // Right from name 1: name 3
  expectHighlightAt(p.frames[2], 17, 3);  // Left from name 3: name 1
  expectHighlightAt(p.frames[3], 17, 3);  // Up on name 1: nothing
  EXPECT_EQ(p.frames[3].attr(19, 3), kNormal);
  EXPECT_EQ(p.count, 1);
  EXPECT_EQ(p.result, 0);
}

TEST(PickName, EscKeepsTheCountAndGivesTwo) {
  const Pick p = pick(10, "Down*4 Esc");
  ASSERT_TRUE(p.returned);
  EXPECT_EQ(p.count, 10);
  EXPECT_EQ(p.result, 2);
}

TEST(PickName, EveryKeyRule) {
  struct Case {
    int n;
    std::string script;  // ends with Enter
    int chosen;
    int row, col;    // where the highlight rests at the Enter
    int firstShown;  // the name at row 17, column 3
  };
  const std::vector<Case> cases = {
      {40, "Down*35 Up Enter", 35, 23, 51, 8},
      {40, "Down*35 Left*4 Up Enter", 7, 23, 3, 1},  // Up from the top of column 1 moves back
      {40, "Down*35 Left*4 Enter", 8, 17, 3, 8},
      {40, "Down*35 Left*5 Enter", 1, 17, 3, 1},  // Left in column 1: view one column back
      {40, "Down*7 Up Enter", 7, 23, 3, 1},
      {40, "Down*6 Down Enter", 8, 17, 19, 1},
      {40, "Right*4 Enter", 29, 17, 67, 1},
      {40, "Right*5 Enter", 36, 17, 67, 8},       // column 5 with a further column
      {40, "Right*6 Enter", 40, 21, 67, 8},       // column 5, no further column
      {40, "Down*39 Down Enter", 40, 21, 67, 8},  // Down on the last name: nothing
      {40, "Down*3 Left Enter", 1, 17, 3, 1},     // Left in column 1 of the first view
      {10, "Down*2 Right Enter", 10, 19, 19, 1},
      {10, "Down*9 Right Enter", 10, 19, 19, 1},
      {10, "Right Right Enter", 10, 19, 19, 1},
      {10, "F1 'a' Home PgDn Ins Down Enter", 2, 18, 3, 1},  // other keys change nothing
      {35, "Down*34 Down Right Enter", 35, 23, 67, 1},
      {1, "Down Up Left Right Enter", 1, 17, 3, 1},
  };
  for (const Case& k : cases) {
    const Pick p = pick(k.n, k.script);
    ASSERT_TRUE(p.returned) << k.script;
    EXPECT_EQ(p.count, k.chosen) << k.n << ": " << k.script;
    EXPECT_EQ(p.result, 0);
    SCOPED_TRACE(k.script);
    expectHighlightAt(p.last, k.row, k.col);
    char first[16];
    std::snprintf(first, sizeof first, "F%02d", k.firstShown);
    EXPECT_EQ(p.last.row(17, 3, 5), first);
  }
}

TEST(PickName, ACountBeyondTheNamesOrNoNamesAtAll) {
  HeadlessMachine hm("Down*9 Enter");
  const auto list = names(3);
  int count = 50;
  int result = -1;
  ASSERT_TRUE(hm.run([&] { PICKNAME(list, count, result, 6, kNormal, kHighlight, kClear, 0); }));
  EXPECT_EQ(count, 3);
  EXPECT_EQ(result, 0);

  HeadlessMachine empty("Enter");
  const std::vector<std::string> none{"*.ZRK"};
  count = 0;
  ASSERT_TRUE(empty.run([&] { PICKNAME(none, count, result, 6, kNormal, kHighlight, kClear, 0); }));
  EXPECT_EQ(result, 2);
  EXPECT_EQ(count, 0);
  EXPECT_EQ(empty.terminal().keysLeft(), 1u);
}

}  // namespace
}  // namespace screen
