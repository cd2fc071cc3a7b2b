// WRITEAT and FRAMEWIN: frames, titles, styles, the shadow and the exploding animation,
// compared cell by cell with the screen they leave.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "lib/screen/screen.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "support/headless.h"

namespace screen {
namespace {

using platform::Frame;
using testsupport::HeadlessMachine;

// Box-drawing glyphs take several bytes each in UTF-8, so std::string(n, c) can't repeat them;
// this appends the whole byte sequence n times. A count of zero gives an empty string.
std::string times(const std::string& s, int n) {
  std::string out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

TEST(WriteAt, WritesEachByteAsItsGlyphAndNothingForAnEmptyText) {
  HeadlessMachine hm;
  // The explicit length 4 is needed because the literal holds a zero byte: built from the bare
  // pointer, the string would end after "A\x01". The four bytes land in columns 10 to 13, and the
  // zero byte is stored as character 0 in column 12, although the row text shows it as a blank.
  WRITEAT(5, 10, 0x1E, std::string("A\x01\x00\xFA", 4));
  WRITEAT(5, 1, 0x70, "");
  const Frame f = hm.screen();
  EXPECT_EQ(f.rowUtf8(5, 10, 13), "A☺ ·");
  EXPECT_EQ(f.ch(5, 12), 0);
  EXPECT_EQ(f.attr(5, 13), 0x1E);
  // Attribute 7 here means the empty text did not even colour its start cell with 0x70; the next
  // check shows that the colour 0x1E ends with the text at column 13.
  EXPECT_EQ(f.attr(5, 1), 7);
  EXPECT_EQ(f.attr(5, 14), 7);
}

TEST(WriteAt, StopsAtTheEndOfTheRow) {
  HeadlessMachine hm;
  // A, B and C take columns 78 to 80; D, E and F are dropped, which the blank start of row 4
  // confirms. On the next line x, y and z would fall on columns -2, -1 and 0, so "1" lands in
  // column 1: the text is clipped and not shifted.
  WRITEAT(3, 78, 0x70, "ABCDEF");
  WRITEAT(3, -2, 0x70, "xyz12");  // only "12" lands on the screen
  const Frame f = hm.screen();
  EXPECT_EQ(f.row(3, 78, 80), "ABC");
  EXPECT_EQ(f.row(4, 1, 3), "   ");
  EXPECT_EQ(f.row(3, 1, 3), "12 ");
}

TEST(FrameWin, FullWidthSingleFrameWithTitle) {
  HeadlessMachine hm;
  // The four numbers are the left column, top row, right column and bottom row of the interior.
  // The frame lies one cell outside them, here on rows 3 and 23 and columns 1 and 80.
  FRAMEWIN(2, 4, 79, 22, "Print Which Range?", 1, 0, 15, 1, 0);
  const Frame f = hm.screen();
  // The interior is 78 wide, and the 18 title characters with their two brackets take 20, which
  // leaves 58 line glyphs.
  EXPECT_EQ(f.rowUtf8(3), "┌[Print Which Range?]" + times("─", 58) + "┐");
  for (int r = 4; r <= 22; ++r) EXPECT_EQ(f.rowUtf8(r), "│" + std::string(78, ' ') + "│") << r;
  EXPECT_EQ(f.rowUtf8(23), "└" + times("─", 78) + "┘");
  EXPECT_EQ(f.rowUtf8(2), std::string(80, ' '));
  EXPECT_EQ(f.rowUtf8(24), std::string(80, ' '));
  for (int c = 1; c <= 80; ++c) {
    EXPECT_EQ(f.attr(3, c), 0x1F);
    EXPECT_EQ(f.attr(23, c), 0x1F);
  }
  EXPECT_EQ(f.attr(2, 1), 7);
}

TEST(FrameWin, FrameStylesAndTitlesThatDoNotFit) {
  struct Case {
    int style;
    std::string title;
    std::string top, middle, bottom;  // the frame rows of a window 10 wide
  };
  // The interior runs from column 11 to 20, so each expected row is 12 cells, columns 10 to 21.
  // Seven title letters with brackets fill 9 of the 10 top cells, leaving one line glyph. Style 0
  // draws blanks, and style 9 gives the same frame as style 4.
  const std::vector<Case> cases = {
      {0, "", std::string(12, ' '), std::string(12, ' '), std::string(12, ' ')},
      {1, "1234567", "┌[1234567]─┐", "│          │", "└──────────┘"},
      {1, "12345678", "┌──────────┐", "│          │", "└──────────┘"},  // W - 2: left out
      {2, "Ab", "╔[Ab]══════╗", "║          ║", "╚══════════╝"},
      {3, "", "╓──────────╖", "║          ║", "╙──────────╜"},
      {4, "", "╒══════════╕", "│          │", "╘══════════╛"},
      {9, "", "╒══════════╕", "│          │", "╘══════════╛"},
  };
  for (const Case& c : cases) {
    HeadlessMachine hm;
    FRAMEWIN(11, 5, 20, 6, c.title, c.style, 0, 7, 0, 0);
    const Frame f = hm.screen();
    EXPECT_EQ(f.rowUtf8(4, 10, 21), c.top) << c.style << " " << c.title;
    EXPECT_EQ(f.rowUtf8(5, 10, 21), c.middle) << c.style;
    EXPECT_EQ(f.rowUtf8(6, 10, 21), c.middle) << c.style;
    EXPECT_EQ(f.rowUtf8(7, 10, 21), c.bottom) << c.style;
  }
}

TEST(FrameWin, AttributeFromForegroundAndBackgroundWithBlink) {
  HeadlessMachine hm;
  FRAMEWIN(11, 5, 20, 6, "", 1, 0, 16 + 14, 9, 0);  // blinking yellow; background 9 AND 7 = 1
  EXPECT_EQ(hm.screen().attr(4, 10), 128 + 16 + 14);
  // Row 5, column 15 is inside the window: the interior is filled with the same attribute as the
  // frame, here 158.
  EXPECT_EQ(hm.screen().attr(5, 15), 128 + 16 + 14);
}

TEST(FrameWin, ShadowIsTheOutlineTwoLeftAndOneDownInBlack) {
  HeadlessMachine hm;
  platform::Video& v = hm.video();
  // A character and attribute that the window itself doesn't use fill the screen first, so a cell
  // that FRAMEWIN left alone can be told from one it blanked.
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) v.put(r, c, {'x', 0x42});
  }
  FRAMEWIN(22, 6, 58, 16, "", 2, 2, 14, 1, 0);
  const Frame f = hm.screen();
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) {
      const bool frame = r >= 5 && r <= 17 && c >= 21 && c <= 59;
      // The frame covers rows 5 to 17 and columns 21 to 59. Moved one down and two left, that is
      // rows 6 to 18 and columns 19 to 57. The window hides the rest of it, so only columns 19 and
      // 20 and the bottom row 18 remain visible.
      const bool shadow =
          (r >= 6 && r <= 18 && (c == 19 || c == 20)) || (r == 18 && c >= 19 && c <= 57);
      if (frame) {
        EXPECT_EQ(f.attr(r, c), 0x1E) << r << "," << c;
      } else if (shadow) {
        // The shadow keeps the window's foreground 14 on background 0, and its character is a
        // blank, so the "x" below must be gone.
        EXPECT_EQ(f.at(r, c), (platform::Cell{' ', 14})) << r << "," << c;
      } else {
        EXPECT_EQ(f.at(r, c), (platform::Cell{'x', 0x42})) << r << "," << c;
      }
    }
  }
}

// A terminal that keeps what was shown at every pause: the frames of an animation.
class PauseRecorder final : public platform::Terminal {
 public:
  // Only the latest state is kept here. It becomes a frame when sleepTicks is called, so several
  // presents between two pauses count as one frame.
  void present(const platform::Video& v) override {
    shown_.cells = v.cells();
    shown_.cursor = v.cursor();
  }
  void presentCanvas(const platform::Canvas&) override {}
  platform::Key readKey() override { throw platform::ScriptEnded{}; }
  std::optional<platform::Key> pollKey() override { return std::nullopt; }
  void tone(int, double) override {}
  void beep() override {}
  // Nothing really waits, so the animation runs at full speed. Both vectors grow together, so
  // pauses[i] belongs to frames[i].
  void sleepTicks(double ticks) override {
    frames.push_back(shown_);
    pauses.push_back(ticks);
  }
  void restore() override {}

  std::vector<Frame> frames;
  std::vector<double> pauses;

 private:
  Frame shown_{};
};

// Installs a machine whose terminal records the pauses, so that FRAMEWIN, which takes no machine
// argument, draws to it. The destructor body runs before the members are destroyed, so the machine
// is uninstalled while it still exists.
class ExplodingWindow : public ::testing::Test {
 protected:
  ExplodingWindow()
      : machine_(terminal_, {}, platform::DosFileSystem(platform::DosFileSystem::DriveMap{}),
                 std::make_unique<platform::FixedClock>(platform::DateTime{})) {
    platform::installMachine(&machine_);
  }
  ~ExplodingWindow() override { platform::installMachine(nullptr); }

  // Must stay declared before machine_: members are constructed in this order, and the machine's
  // constructor is handed this terminal.
  PauseRecorder terminal_;
  platform::Machine machine_;
};

TEST_F(ExplodingWindow, GrowsFromTheCentreThreeColumnsAndOneRowAFrame) {
  FRAMEWIN(2, 4, 79, 22, "Print Which Range?", 1, 1, 15, 1, 0);
  const auto& frames = terminal_.frames;
  // Columns 40-41 grow to 2-79 in 13 steps of 3 (the last one 2); rows reach 4-22 after 9.
  ASSERT_EQ(frames.size(), 13u);
  for (double t : terminal_.pauses) EXPECT_EQ(t, kExplodeFrameTicks);

  // First frame: one step out from the centre, interior columns 37-44 and rows 12-14.
  const Frame& first = frames.front();
  // The outline lies one cell outside the interior, on columns 36 to 45 and rows 11 and 15; the
  // blanks at both ends show that nothing is drawn beyond it.
  EXPECT_EQ(first.rowUtf8(11, 35, 46), " ┌────────┐ ");
  for (int r = 12; r <= 14; ++r) EXPECT_EQ(first.rowUtf8(r, 35, 46), " │        │ ") << r;
  EXPECT_EQ(first.rowUtf8(15, 35, 46), " └────────┘ ");
  EXPECT_EQ(first.rowUtf8(10), std::string(80, ' '));
  EXPECT_EQ(first.rowUtf8(16), std::string(80, ' '));

  // The title (18 characters) needs an interior wider than 20: frame 4 (26) on, not frame 3.
  EXPECT_EQ(frames[2].rowUtf8(9, 30, 51), "┌────────────────────┐");
  // Frame 4 has grown 4 times 3 columns each way from 40-41, to 28-53, which is 26 wide. The
  // bracketed title takes 20 and leaves 6 line glyphs. Frame 3, at 31-50, is exactly 20 wide and
  // still goes without the title.
  EXPECT_EQ(frames[3].rowUtf8(8, 27, 54), "┌[Print Which Range?]──────┐");

  // Last frame: exactly the window drawn without animation.
  HeadlessMachine still;
  // The same call with 0 instead of 1 in the argument after the style draws the window at once, on
  // the second machine.
  FRAMEWIN(2, 4, 79, 22, "Print Which Range?", 1, 0, 15, 1, 0);
  EXPECT_EQ(frames.back().cells, still.screen().cells);
}

TEST_F(ExplodingWindow, WithShadowEndsAsTheShadowedWindow) {
  // The argument after the style combines two choices: 1 animates, 2 adds the shadow and 3 does
  // both. The comparison window below therefore uses 2.
  FRAMEWIN(22, 6, 58, 16, "Names", 2, 3, 14, 1, 0);
  // back() on an empty vector is undefined, so the test must stop here if no pause was recorded.
  ASSERT_FALSE(terminal_.frames.empty());
  const Frame last = terminal_.frames.back();
  HeadlessMachine still;
  FRAMEWIN(22, 6, 58, 16, "Names", 2, 2, 14, 1, 0);
  EXPECT_EQ(last.cells, still.screen().cells);
}

TEST_F(ExplodingWindow, OneCellWindowIsOneFrame) {
  // The centre is already the full size, so there is nothing to grow, yet one frame is still shown
  // and paused on.
  FRAMEWIN(10, 10, 10, 10, "", 1, 1, 7, 0, 0);
  ASSERT_EQ(terminal_.frames.size(), 1u);
  EXPECT_EQ(terminal_.frames[0].rowUtf8(9, 9, 11), "┌─┐");
}

}  // namespace
}  // namespace screen
