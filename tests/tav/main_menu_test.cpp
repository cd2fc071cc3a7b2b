// The main menu: keys that are no command, the exit question, R with and without the
// designer, the commands that return to the menu, and the exit.
#include <gtest/gtest.h>

#include "list_run.h"

namespace tavtest {
namespace {

const std::vector<platform::ToneRecord> kChime = {{1500, 0.1}, {1850, 0.1}, {2200, 0.1}};

// Slides a window of three over the tones and counts the matches. Writing the bound as i + 3 <=
// size keeps a list shorter than three from wrapping below zero. The three pitches differ, so
// matches cannot overlap: two chimes in a row match at 0 and 3.
int chimes(const std::vector<platform::ToneRecord>& tones) {
  int n = 0;
  for (std::size_t i = 0; i + 3 <= tones.size(); ++i) {
    if (std::vector<platform::ToneRecord>(tones.begin() + static_cast<long>(i),
                                          tones.begin() + static_cast<long>(i) + 3) == kChime) {
      ++n;
    }
  }
  return n;
}

TEST(MainMenu, KeysThatAreNoCommandLeaveTheMenuAsItIs) {
  testsupport::TempDir dir;
  ListRun run(dir, "x 7 Enter Esc F1 Alt-A Down");
  // The script runs out while the menu is still waiting, so the program has not ended: seven keys
  // give eight waits.
  EXPECT_FALSE(run.ended);
  // Every key is a wait of its own; Enter and Esc end the key read and the menu is drawn
  // again, the others are not taken.
  ASSERT_EQ(run.frames().size(), 8u);
  for (const platform::Frame& f : run.frames()) {
    EXPECT_EQ(rowText(f, 25), menuRow());
    EXPECT_EQ(rowText(f, 12), std::string(80, ' '));
  }
  EXPECT_TRUE(run.tones().empty());
}

TEST(MainMenu, TheExitQuestionAsksUntilYOrN) {
  testsupport::TempDir dir;
  ListRun run(dir, "q Esc F10 x N Q Y");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  const std::vector<platform::Frame>& frames = run.frames();
  // Seven keys but only seven waits, because Y ends the program and nothing is awaited after it.
  ASSERT_EQ(frames.size(), 7u);
  const platform::Frame& box = run.afterKey(1);
  EXPECT_EQ(rowText(box, 8, 20, 60), "┌───────────────────────────────────────┐");
  EXPECT_EQ(rowText(box, 9, 22, 33), "Exit to DOS?");
  EXPECT_EQ(box.attr(9, 22), 31);
  EXPECT_EQ(rowText(box, 10, 21, 59), "───────────────────────────────────────");
  EXPECT_EQ(box.attr(10, 21), 27);
  EXPECT_EQ(rowText(box, 12, 22, 58), "Are You Sure?  Press [Y]es or [N]o -►");
  EXPECT_EQ(box.attr(12, 22), 112);
  EXPECT_EQ(rowText(box, 14, 20, 60), "└───────────────────────────────────────┘");
  // Esc, F10 and x ask again; the box is drawn (and chimes) for each question.
  EXPECT_EQ(rowText(run.afterKey(2), 9, 22, 33), "Exit to DOS?");
  EXPECT_EQ(rowText(run.afterKey(4), 25), menuRow()) << "N returns to the menu";
  EXPECT_EQ(chimes(run.tones()), 4);

  // No key wait follows the exit, so the final screen comes from the machine and not from a frame.
  const platform::Frame end = run.hm.screen();
  for (int r = 1; r <= 25; ++r) {
    EXPECT_EQ(rowText(end, r), std::string(80, ' ')) << r;
    EXPECT_EQ(end.attr(r, 1), 31) << r;
  }
  EXPECT_EQ(end.cursor.row, 23);
  EXPECT_EQ(end.cursor.col, 1);
  EXPECT_FALSE(run.program.data.isOpen());
  EXPECT_FALSE(run.program.index.isOpen());
}

TEST(MainMenu, RWithoutTheDesignerSaysSoAndReturns) {
  testsupport::TempDir dir;
  ListRun run(dir, "R x");
  EXPECT_FALSE(run.ended);
  // R opens the notice, x dismisses it and the third wait is the menu again.
  ASSERT_EQ(run.frames().size(), 3u);
  const platform::Frame& box = run.afterKey(1);
  EXPECT_EQ(rowText(box, 9, 22, 57), "TEB.Exe not found on this drive/dir.");
  EXPECT_EQ(rowText(box, 12, 22, 49), "Press any key to return . . ");
  EXPECT_EQ(rowText(box, 14, 20, 60), "└───────────────────────────────────────┘")
      << "no hint on the lower frame";
  EXPECT_EQ(chimes(run.tones()), 1);
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
  EXPECT_TRUE(run.program.data.isOpen());
}

TEST(MainMenu, RStartsTheDesignerWithTheFilesClosed) {
  testsupport::TempDir dir;
  int starts = 0;
  bool closedAtStart = false;
  // The designer is built before the program it looks at, so it captures this pointer by reference
  // and finds it filled when it is called. ListRun would not do here, since it runs the program
  // inside its constructor, before the test could set the pointer.
  tav::ListProgram* program = nullptr;
  const tav::DesignerProgram designer{[] { return true; }, [&] {
                                        ++starts;
                                        closedAtStart =
                                            !program->data.isOpen() && !program->index.isOpen();
                                        return 0;
                                      }};
  testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm("r");
  tav::ListProgram list({}, designer);
  program = &list;
  // Stays -1 unless run returns. The single key r is enough for that: after the designer's 0 the
  // program ends instead of going back to the menu.
  int status = -1;
  EXPECT_TRUE(hm.run([&] { status = list.run(); }));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(starts, 1);
  EXPECT_TRUE(closedAtStart);
}

}  // namespace
}  // namespace tavtest
