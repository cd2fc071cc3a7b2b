#include <gtest/gtest.h>

#include "platform/cp437.h"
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

}  // namespace
}  // namespace platform
