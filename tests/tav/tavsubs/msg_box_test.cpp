// MSGBOX: the box as it looks, the hint cut to 36 characters, the answer without waiting,
// and Esc or F10 as the Esc answer.
#include <gtest/gtest.h>

#include "support/headless.h"
#include "tav/tavsubs/msg_box.h"

namespace tav {
namespace {

// Draws message boxes on a headless machine and compares their borders, texts, colours, tones and
// answers with fixed values. MSGBOX takes the answer variable both ways: a preset value can tell
// it not to wait, and on return it holds the accepted key or the Esc answer.
TEST(MsgBox, TheBoxTheChimeAndTheAllowedKey) {
  testsupport::HeadlessMachine hm("x Enter 1 b");
  std::string answer;
  hm.run([&] {
    MSGBOX(ListColours::colour(), answer, "AB", "First line", "Second line",
           "A hint much longer than the thirty-six characters allowed");
  });
  EXPECT_EQ(answer, "B") << "letters are made capitals; other keys ask again";
  ASSERT_EQ(hm.terminal().frames().size(), 4u);
  const platform::Frame& f = hm.terminal().frames()[0];
  EXPECT_EQ(f.rowUtf8(8, 20, 60), "┌───────────────────────────────────────┐");
  EXPECT_EQ(f.rowUtf8(9, 21, 59), " First line" + std::string(28, ' '));
  EXPECT_EQ(f.rowUtf8(10, 20, 60), "│───────────────────────────────────────│");
  EXPECT_EQ(f.rowUtf8(12, 22, 32), "Second line");
  // Exactly 36 characters of the hint fit: with three characters before and two after them they
  // fill the 41 columns of the border.
  EXPECT_EQ(f.rowUtf8(14, 20, 60), "└─[A hint much longer than the thirty-s]┘");
  EXPECT_EQ(f.attr(9, 22), 31);
  EXPECT_EQ(f.attr(10, 30), 27);
  EXPECT_EQ(f.attr(12, 22), 112);
  EXPECT_EQ(f.attr(14, 22), 31);
  const std::vector<platform::ToneRecord> chime = {{1500, 0.1}, {1850, 0.1}, {2200, 0.1}};
  // The chime's three tones sound once, although the box waited for four keys.
  EXPECT_EQ(hm.terminal().tones(), chime);
}

TEST(MsgBox, EscAndF10GiveTheEscAnswer) {
  for (const char* key : {"Esc", "F10"}) {
    testsupport::HeadlessMachine hm(key);
    std::string answer;
    // Neither key is among the allowed letters YN, yet both end the wait.
    EXPECT_TRUE(hm.run([&] { MSGBOX(ListColours::monochrome(), answer, "YN", "Q?", "Y or N", ""); }));
    EXPECT_EQ(answer, kEscAnswer) << key;
  }
}

TEST(MsgBox, TheAnswerMinusOneDrawsAndReturnsAtOnce) {
  // No keys are scripted, so any wait would make run() return false.
  testsupport::HeadlessMachine hm;
  std::string answer = kNoWait;
  EXPECT_TRUE(hm.run([&] { MSGBOX(ListColours::colour(), answer, "", "Notice", "Press any key", ""); }));
  EXPECT_EQ(answer, "");
  EXPECT_TRUE(hm.terminal().frames().empty());
  EXPECT_EQ(hm.screen().rowUtf8(9, 22, 27), "Notice");
  EXPECT_EQ(hm.screen().rowUtf8(14, 20, 60), "└───────────────────────────────────────┘");
}

}  // namespace
}  // namespace tav
