// F1 in the edit loop (both help pages, Esc skipping the second, the edit screen given back)
// and the message box itself: frame, shadow, chime, title, hint and prompt.
#include <gtest/gtest.h>

#include "designer_run.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/message_box.h"

namespace tebtest {
namespace {

std::string screenText(const platform::Frame& f) {
  std::string s;
  for (int r = 1; r <= 25; ++r) s += f.row(r);
  return s;
}

TEST(HelpKey, F1ShowsBothPagesThenTheEditScreen) {
  DesignerRun run("Down Alt-1 F1 'a' 'b'");
  const auto& frames = run.frames();
  // The waits: the pause, Down, Alt-1, F1, page 1, page 2, then the edit screen again; after
  // F1 (key 3) page 1, after 'a' page 2, after 'b' the screen as it was after Alt-1.
  ASSERT_EQ(frames.size(), 7u);
  std::string page1, page2;
  for (const std::string& l : prtline::helpPage(1)) page1 += l;
  for (const std::string& l : prtline::helpPage(2)) page2 += l;
  EXPECT_EQ(screenText(run.afterKey(3)), page1);
  EXPECT_EQ(screenText(run.afterKey(4)), page2);
  EXPECT_EQ(run.afterKey(3).attr(10, 10), 31);
  EXPECT_EQ(run.afterKey(5).cells, run.afterKey(2).cells);
  EXPECT_EQ(run.afterKey(5).cursor, run.afterKey(2).cursor);
  EXPECT_EQ(run.afterKey(5).ch(3, 1), 147);
}

TEST(HelpKey, EscOnTheFirstPageReturnsAtOnce) {
  DesignerRun run("F1 Esc");
  const auto& frames = run.frames();
  ASSERT_EQ(frames.size(), 4u);  // the pause, F1, page 1, the edit screen again
  EXPECT_EQ(rowText(run.afterKey(1), 1, 66, 77), "Help 1 of 2 ");
  EXPECT_EQ(run.afterKey(2).cells, run.afterKey(0).cells);
  EXPECT_EQ(run.afterKey(2).cursor, run.afterKey(0).cursor);
}

TEST(MessageBox, FrameShadowChimeTitleHintAndPrompt) {
  testsupport::HeadlessMachine hm;
  screen::FILLBOX(1, 1, 25, 80, 31, 'x');
  const form::DisplayColours blue{1};
  teb::showMessageBox(blue, "A title", "Prompt:", std::string(40, 'h'));
  const platform::Frame f = hm.screen();
  EXPECT_EQ(rowText(f, 8, 20, 61), "┌" + times("─", 39) + "┐x");
  EXPECT_EQ(rowText(f, 9, 20, 62), "│ A title" + std::string(31, ' ') + "│░x");
  EXPECT_EQ(rowText(f, 10, 20, 61), "│" + times("─", 39) + "│░");
  EXPECT_EQ(rowText(f, 12, 20, 61), "│ Prompt:" + std::string(31, ' ') + "│░");
  EXPECT_EQ(rowText(f, 14, 20, 61), "└─[" + std::string(36, 'h') + "]┘░");
  EXPECT_EQ(rowText(f, 15, 20, 62), "x" + times("░", 41) + "x");
  EXPECT_EQ(rowText(f, 16, 20, 62), std::string(43, 'x'));
  EXPECT_EQ(f.attr(8, 20), 113);
  EXPECT_EQ(f.attr(10, 30), 113);
  EXPECT_EQ(f.attr(9, 22), 113);
  EXPECT_EQ(f.attr(14, 22), 113);
  EXPECT_EQ(f.attr(12, 22), 31);   // the prompt in the normal colours
  EXPECT_EQ(f.attr(12, 40), 113);  // the rest of the box
  EXPECT_EQ(f.attr(9, 61), 7);
  EXPECT_EQ(f.attr(15, 21), 7);
  EXPECT_EQ(f.cursor.row, 12);
  EXPECT_EQ(f.cursor.col, 29);  // after "Prompt:", written from column 22
  EXPECT_TRUE(f.cursor.visible);
  const std::vector<platform::ToneRecord> chime = {{1500, 0.1}, {1850, 0.1}, {2200, 0.1}};
  EXPECT_EQ(hm.terminal().tones(), chime);
}

TEST(MessageBox, BlackBackgroundsWithSlashM) {
  testsupport::HeadlessMachine hm;
  teb::showMessageBox(form::DisplayColours{0}, "T", "P", "");
  const platform::Frame f = hm.screen();
  EXPECT_EQ(f.attr(8, 20), 112);
  EXPECT_EQ(f.attr(12, 22), 15);
  EXPECT_EQ(rowText(f, 14, 20, 60), "└" + times("─", 39) + "┘");
}

TEST(MessageBox, YesNoIgnoresEveryOtherKey) {
  testsupport::HeadlessMachine hm("Esc Enter 'x' F1 'n' 'Y'");
  bool first = true, second = false;
  ASSERT_TRUE(hm.run([&] {
    first = teb::askYesNo(form::DisplayColours{1}, "Sure?");
    second = teb::askYesNo(form::DisplayColours{1}, "Sure?");
  }));
  EXPECT_FALSE(first);
  EXPECT_TRUE(second);
  EXPECT_EQ(hm.terminal().keysLeft(), 0u);
}

}  // namespace
}  // namespace tebtest
