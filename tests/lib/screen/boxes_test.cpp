// PAINTBOX, FILLBOX, CLEARBOX, SAVEBOX/RESTBOX and SAVESCRN/RESTSCRN on the cell grid.
#include <gtest/gtest.h>

#include <vector>

#include "lib/screen/screen.h"
#include "support/headless.h"

namespace screen {
namespace {

using platform::Cell;
using testsupport::HeadlessMachine;

// Every cell a different character and attribute, so a misplaced cell shows.
void fillPattern(platform::Video& v) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // The next column changes the letter by 1 and the attribute by 1, the next row by 7 and by
      // 3, so a shift by one cell either way is seen. The largest attribute is 25 * 3 + 80 = 155,
      // which fits in a byte.
      v.put(r, c,
            {static_cast<std::uint8_t>('A' + (r * 7 + c) % 26),
             static_cast<std::uint8_t>(r * 3 + c)});
    }
  }
}

TEST(Boxes, PaintKeepsCharactersFillKeepsAttributesWith255) {
  HeadlessMachine hm;
  fillPattern(hm.video());
  const platform::Frame before = hm.screen();
  PAINTBOX(2, 3, 4, 6, 0x70);
  // With kKeepAttr only the character changes; each cell keeps its own attribute.
  FILLBOX(10, 10, 11, 12, kKeepAttr, 178);
  FILLBOX(20, 1, 20, 80, 0x1F, ' ');
  PAINTBOX(24, 79, 30, 90, 0x4F);  // partly off the screen: only the cells on it change
  const platform::Frame f = hm.screen();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      // The expected cell starts as the old one and is changed only inside the boxes, so the loop
      // also proves that nothing outside them was touched.
      Cell want = before.at(r, c);
      if (r >= 2 && r <= 4 && c >= 3 && c <= 6) want.attr = 0x70;
      if (r >= 10 && r <= 11 && c >= 10 && c <= 12) want.ch = 178;
      if (r == 20) want = {' ', 0x1F};
      // Of the box 24,79 to 30,90 only rows 24-25 and columns 79-80 are on the screen.
      if (r >= 24 && c >= 79) want.attr = 0x4F;
      EXPECT_EQ(f.at(r, c), want) << r << "," << c;
    }
  }
}

TEST(Boxes, ClearBoxScrollsWithTheTopLeftCellsAttributeAndParksTheCursor) {
  struct Case {
    int lines;
    std::vector<std::string> rows;  // rows 2-5, columns 2-4 afterwards
  };
  // The box holds rows B, C, D and E. Scrolling by 1 moves them up to C, D, E and a blank row; 0,
  // or any count from the height of 4 up, blanks the whole box.
  const std::vector<Case> cases = {
      {0, {"   ", "   ", "   ", "   "}}, {1, {"CCC", "DDD", "EEE", "   "}},
      {3, {"EEE", "   ", "   ", "   "}}, {4, {"   ", "   ", "   ", "   "}},
      {9, {"   ", "   ", "   ", "   "}},
  };
  for (const Case& k : cases) {
    HeadlessMachine hm;
    platform::Video& v = hm.video();
    for (int r = 1; r <= 6; ++r) {
      // Row r is filled with the letter '@' + r, so row 2 is all B. The letters reach one cell
      // beyond the box on each side to show any spill.
      for (int c = 1; c <= 5; ++c) v.put(r, c, {static_cast<std::uint8_t>('@' + r), 0x07});
    }
    v.putAttr(2, 2, 0x4E);  // the caller's colour for the blanks, printed there first
    // The arguments are column, row, column, row, unlike PAINTBOX and FILLBOX, which take the row
    // first: this is columns 2-4 of rows 2-5.
    CLEARBOX(2, 2, 4, 5, k.lines);
    const platform::Frame f = hm.screen();
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(f.row(2 + i, 2, 4), k.rows[static_cast<std::size_t>(i)]) << k.lines;
    }
    for (int r = 2; r <= 5; ++r) {
      for (int c = 2; c <= 4; ++c) {
        if (f.ch(r, c) == ' ') {
          EXPECT_EQ(f.attr(r, c), 0x4E) << k.lines << " " << r << "," << c;
        }
      }
      EXPECT_EQ(f.ch(r, 1), '@' + r);  // outside columns untouched
      EXPECT_EQ(f.ch(r, 5), '@' + r);
    }
    EXPECT_EQ(f.row(1, 1, 5), "AAAAA");
    EXPECT_EQ(f.row(6, 1, 5), "FFFFF");
    EXPECT_EQ(f.cursor.row, 2);
    EXPECT_EQ(f.cursor.col, 2);
  }
}

TEST(Boxes, SaveBoxRestoresRowByRowAndASecondSaveReplacesTheFirst) {
  HeadlessMachine hm;
  fillPattern(hm.video());
  const platform::Frame before = hm.screen();
  SAVEBOX(5, 5, 6, 7);      // 2 x 3
  SAVEBOX(10, 20, 12, 21);  // 3 x 2 replaces it
  FILLBOX(1, 1, 25, 80, 7, ' ');
  // The saved cells are a plain sequence without a shape, so a 3 x 2 save can fill a 2 x 3 box:
  // the fourth cell, from 11,21, lands at 2,1.
  RESTBOX(1, 1, 2, 3);  // the same six cells laid out 2 x 3
  const platform::Frame f = hm.screen();
  const Cell saved[] = {before.at(10, 20), before.at(10, 21), before.at(11, 20),
                        before.at(11, 21), before.at(12, 20), before.at(12, 21)};
  EXPECT_EQ(f.at(1, 1), saved[0]);
  EXPECT_EQ(f.at(1, 2), saved[1]);
  EXPECT_EQ(f.at(1, 3), saved[2]);
  EXPECT_EQ(f.at(2, 1), saved[3]);
  EXPECT_EQ(f.at(2, 2), saved[4]);
  EXPECT_EQ(f.at(2, 3), saved[5]);
  EXPECT_EQ(f.at(1, 4), (Cell{' ', 7}));
}

TEST(Boxes, SaveBoxKeepsAtMostItsAreaOfCells) {
  HeadlessMachine hm;
  fillPattern(hm.video());
  const platform::Frame before = hm.screen();
  // 1996 cells are kept: 24 full rows make 1920, and 76 more reach column 76 of row 25.
  SAVEBOX(1, 1, 25, 80);  // 2000 cells: the last four do not fit
  FILLBOX(1, 1, 25, 80, 7, ' ');
  RESTBOX(1, 1, 25, 80);
  const platform::Frame f = hm.screen();
  for (int c = 1; c <= 76; ++c) EXPECT_EQ(f.at(25, c), before.at(25, c)) << c;
  for (int c = 77; c <= 80; ++c) EXPECT_EQ(f.at(25, c), (Cell{' ', 7})) << c;
  EXPECT_EQ(f.at(1, 1), before.at(1, 1));
}

TEST(Boxes, SaveScrnPacksCharacterAndAttributeIntoOneInteger) {
  HeadlessMachine hm;
  fillPattern(hm.video());
  hm.video().put(10, 1, {0xDB, 0xCF});  // attribute with the blink bit: a negative integer
  const platform::Frame before = hm.screen();
  // Rows 10 to 25 need 16 * 80 = 1280 elements; the spare ones show whether the save writes past
  // its cells.
  std::vector<std::int16_t> rows(1501, 0);
  SAVESCRN(10, 1, 25, 80, rows);
  // The attribute is the high byte and the character the low one: 0xCF and 0xDB give 0xCFDB.
  EXPECT_EQ(static_cast<std::uint16_t>(rows[0]), 0xCFDB);
  // Cells are stored row by row, so element 80 is the first cell of the second row, 11,1.
  EXPECT_EQ(rows[80], static_cast<std::int16_t>(before.ch(11, 1) | before.attr(11, 1) << 8));
  EXPECT_EQ(rows[1500], 0);  // 1280 cells used; the rest untouched
  FILLBOX(1, 1, 25, 80, 7, ' ');
  RESTSCRN(10, 1, 25, 80, rows);
  const platform::Frame f = hm.screen();
  for (int r = 10; r <= 25; ++r) EXPECT_EQ(f.row(r), before.row(r)) << r;
  EXPECT_EQ(f.at(10, 1), (Cell{0xDB, 0xCF}));
  EXPECT_EQ(f.row(9), std::string(80, ' '));
}

TEST(Boxes, SaveScrnAndRestScrnStopAtTheEndOfTheArray) {
  HeadlessMachine hm;
  fillPattern(hm.video());
  const platform::Frame before = hm.screen();
  // Five elements for a box of 2000 cells: both calls stop after columns 1-5 of row 1, and the
  // other 75 columns keep the blanks of FILLBOX.
  std::vector<std::int16_t> small(5, 0);
  SAVESCRN(1, 1, 25, 80, small);
  FILLBOX(1, 1, 25, 80, 7, ' ');
  RESTSCRN(1, 1, 25, 80, small);
  const platform::Frame f = hm.screen();
  EXPECT_EQ(f.row(1, 1, 5), before.row(1, 1, 5));
  EXPECT_EQ(f.row(1, 6, 80), std::string(75, ' '));
}

}  // namespace
}  // namespace screen
