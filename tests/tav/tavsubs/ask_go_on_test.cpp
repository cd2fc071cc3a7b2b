// ASKGOON between the forms of a print run, NONAMES, and FMTPHONE.
#include <gtest/gtest.h>

#include "support/headless.h"
#include "tav/list/list_file.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

// Drives three screen routines with scripted keys and checks what they leave behind. The headless
// machine records a frame at each wait for a key, so the number of frames tells how often a
// routine asked. A script that runs out while a key is still wanted makes run() return false.
// FMTPHONE needs no machine and is checked by its result string.
constexpr const char* kQuestion = "Press:    [C]ontinue,    [N]on-Stop,   or    [Q]uit";

TEST(AskGoOn, WithoutAWaitingKeyNothingHappensUnlessTheAnswerIsC) {
  for (const char* start : {"", "N", "x"}) {
    testsupport::HeadlessMachine hm("Idle");
    std::string answer = start;
    hm.run([&] { ASKGOON(answer); });
    EXPECT_EQ(answer, start);
    // No frame means that the routine returned without waiting for a key.
    EXPECT_TRUE(hm.terminal().frames().empty());
  }
}

TEST(AskGoOn, AWaitingKeyOrTheAnswerCAsksUntilCNOrQ) {
  struct Case {
    std::string keys, start, answer;
    std::size_t waits;
  };
  const std::vector<Case> cases = {
      {"Idle c", "C", "C", 1},
      {"Idle x Enter n", "C", "N", 3},
      {"Space q", "N", kQuitAnswer, 1},  // the waiting key is consumed, not taken as an answer
      {"c", "", "", 0},                  // the waiting c is only the pause...
  };
  for (const Case& c : cases) {
    testsupport::HeadlessMachine hm(c.keys);
    // An arbitrary position, set beforehand so that the check at the end can tell a restored
    // cursor from one left on row 25.
    hm.video().cursor() = platform::Cursor{9, 33, true};
    std::string answer = c.start;
    const bool returned = hm.run([&] { ASKGOON(answer); });
    // Zero waits marks the script that runs out: there is no answer or frame to compare.
    if (c.waits == 0) {
      EXPECT_FALSE(returned) << "...the question then waits for its answer";
      continue;
    }
    EXPECT_EQ(answer, c.answer) << c.keys;
    // Keys that are not an answer cost a wait each: x, Enter and n make three, and just the last
    // one ends the question.
    ASSERT_EQ(hm.terminal().frames().size(), c.waits) << c.keys;
    EXPECT_EQ(hm.terminal().frames()[0].rowUtf8(25, 14, 64), kQuestion);
    const platform::Frame after = hm.screen();
    for (int col = 1; col <= 80; ++col) EXPECT_EQ(after.attr(25, col), 119) << col;
    EXPECT_EQ(after.cursor, (platform::Cursor{9, 33, true})) << "the cursor is put back";
  }
}

TEST(NoNames, TheNoticeAndTheToneUntilReturnOrEsc) {
  for (const char* keys : {"x Enter", "y Esc"}) {
    testsupport::HeadlessMachine hm(keys);
    EXPECT_TRUE(hm.run([] { NONAMES(); }));
    ASSERT_EQ(hm.terminal().frames().size(), 2u);
    EXPECT_EQ(hm.terminal().frames()[0].rowUtf8(25, 16, 62),
              "│ No names found.   Press [Return] to return. │");
    // One tone although there were two waits: the ignored key does not sound it again.
    EXPECT_EQ(hm.terminal().tones(), (std::vector<platform::ToneRecord>{{50, 2}}));
  }
}

TEST(FmtPhone, RightAlignedInTheMasksInputPositions) {
  struct Case {
    std::string phone, mask, result;
  };
  // A mask of 15 input positions and nothing else. The 10 characters of "44 20 7946" get 5 spaces
  // in front; the default mask has 10 positions, so 7 digits get 3 spaces and 12 digits lose their
  // last two.
  const std::string dots15(15, '\xFA');
  const std::vector<Case> cases = {
      {"5551234", defaultPhoneMask(), "   5551234"},
      {"2125551234", defaultPhoneMask(), "2125551234"},
      {"", defaultPhoneMask(), "          "},
      {"212555123499", defaultPhoneMask(), "2125551234"},
      {"44 20 7946", dots15, "     44 20 7946"},
      {"123", "no dots", ""},
  };
  for (const Case& c : cases) {
    // Filled beforehand to show that the old text is replaced, even when a mask without positions
    // gives an empty result.
    std::string result = "old";
    FMTPHONE(result, c.phone, c.mask);
    EXPECT_EQ(result, c.result) << c.phone;
  }
}

}  // namespace
}  // namespace tav
