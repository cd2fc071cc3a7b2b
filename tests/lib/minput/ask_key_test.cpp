// ASKKEY: one key out of a set, with the current answer shown or nothing shown.
#include <gtest/gtest.h>

#include <vector>

#include "lib/minput/minput.h"
#include "support/headless.h"

namespace minput {
namespace {

using testsupport::HeadlessMachine;

// What is left after one ASKKEY call. The answer, exit keys and colour are here because ASKKEY
// changes its arguments in place; the frames show what was on screen before the last key, the
// screen what remains.
struct Asked {
  std::string answer;
  std::string exitKeys;
  int colour;
  bool returned;
  std::size_t keysLeft;
  std::vector<platform::Frame> frames;
  platform::Frame screen;
};

// ASKKEY at row 10, column 30 of a screen of '#' cells in attribute 0x47.
Asked ask(const std::string& script, std::string answer, const std::string& allowed,
          std::string exitKeys, int colour = 0x1E) {
  HeadlessMachine hm(script);
  // A background that no case draws itself, so a stray write shows as a changed character or
  // attribute.
  hm.video().clear(0x47);
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) hm.video().putChar(r, c, '#');
  }
  hm.video().cursor().row = 10;
  hm.video().cursor().col = 30;
  // Captured by reference, so ASKKEY's changes land in this function's own copies, which are then
  // returned.
  const bool returned = hm.run([&] { ASKKEY(answer, allowed, exitKeys, colour); });
  return {answer, exitKeys, colour, returned, hm.terminal().keysLeft(), hm.terminal().frames(),
          hm.screen()};
}

// Every cell but (10, 30) still holds '#' in attribute 0x47.
bool othersUntouched(const platform::Frame& f) {
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      if (r == 10 && c == 30) continue;
      if (!(f.at(r, c) == platform::Cell{'#', 0x47})) return false;
    }
  }
  return true;
}

// The exit list works both ways: on entry it names extra keys that may end the prompt, on return
// it holds the key that did, or nothing after an allowed answer. With "HP", Up gives H and Down
// gives P, while Left and F1 are passed over. Enter and Esc end the prompt without being listed.
TEST(AskKey, OutcomesByKey) {
  struct Case {
    const char* name;
    const char* script;
    std::string answer;    // on entry
    std::string allowed;
    std::string exitList;
    std::string wantAnswer;
    std::string wantExit;
    char shownAtCursor;    // 0: the cell is left alone
  };
  // Built by count, since a "\0" literal would make an empty string, not one holding a zero
  // character.
  const std::string nul(1, '\0');
  const std::vector<Case> cases = {
      {"a lower-case letter is made a capital", R"("x" "n")", "", "YN", "", "N", "", 0},
      {"Esc with nothing shown", "Esc", "", "YN", "", nul, "\x1b", 0},
      {"Enter with nothing shown", R"("q" Enter)", "", "YN", "", nul, "\r", 0},
      {"only the exit keys end a prompt without answers", R"("y" Left F1 Down)", "", "",
       "HP", nul, "P", 0},
      {"Up", "Up", "", "", "HP", nul, "H", 0},
      {"the current answer is replaced by an allowed key", R"("n")", "Y", "YN", "", "N", "", 'N'},
      {"Enter keeps the current answer", "Enter", "Y", "YN", "", "Y", "\r", 'Y'},
      {"Tab is no answer", "Tab Enter", "Y", "YN", "", "Y", "\r", 'Y'},
      {"an exit key with a current answer", "Down", "Y", "YN", "HP", "Y", "P", 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Asked a = ask(c.script, c.answer, c.allowed, c.exitList);
    ASSERT_TRUE(a.returned);
    // Nothing left means that refused keys were read and dropped, and that the prompt ended on the
    // script's last key.
    EXPECT_EQ(a.keysLeft, 0u);
    EXPECT_EQ(a.answer, c.wantAnswer);
    EXPECT_EQ(a.exitKeys, c.wantExit);
    EXPECT_EQ(a.colour, 0x1E);
    if (c.shownAtCursor == 0) {
      EXPECT_EQ(a.screen.at(10, 30), (platform::Cell{'#', 0x47}));
    } else {
      // The first frame must show the answer given on entry, the final screen the one chosen: Y
      // and then N when "n" replaces it.
      EXPECT_EQ(a.frames.front().at(10, 30), (platform::Cell{static_cast<std::uint8_t>(c.answer[0]), 0x1E}));
      EXPECT_EQ(a.screen.at(10, 30), (platform::Cell{static_cast<std::uint8_t>(c.shownAtCursor), 0x1E}));
    }
    EXPECT_TRUE(othersUntouched(a.screen));
    EXPECT_TRUE(a.screen.cursor.visible);
    EXPECT_EQ(a.screen.cursor.row, 10);
    EXPECT_EQ(a.screen.cursor.col, 30);
  }
}

TEST(AskKey, ColourBelowOneBecomesSeven) {
  const Asked a = ask("Enter", "Y", "YN", "", 0);
  ASSERT_TRUE(a.returned);
  // The 7 is written back to the caller's variable as well as used for the cell.
  EXPECT_EQ(a.colour, 7);
  EXPECT_EQ(a.screen.at(10, 30), (platform::Cell{'Y', 7}));
}

}  // namespace
}  // namespace minput
