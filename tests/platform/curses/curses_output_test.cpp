// What the curses backend sends to a real terminal type, captured in a file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/canvas.h"
#include "platform/curses/curses_terminal.h"
#include "platform/text/cp437.h"
#include "vt_screen.h"

namespace platform {
namespace {

class CapturedTerminal {
 public:
  // answer: what the terminal sends back (its device attributes), "" for a silent terminal.
  explicit CapturedTerminal(bool monochrome = false, std::string graphics = "",
                            const std::string& answer = "",
                            const std::string& termName = "xterm-256color")
      : out_(std::tmpfile()) {
    // A captured terminal has no size of its own and takes the user's encoding from the locale.
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    if (answer.empty()) {
      inFd_ = ::open("/dev/null", O_RDONLY);
    } else {
      int fds[2];
      EXPECT_EQ(::pipe(fds), 0);
      EXPECT_EQ(::write(fds[1], answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
      ::close(fds[1]);
      inFd_ = fds[0];
    }
    CursesTerminal::Options o;
    o.out = out_;
    o.inFd = inFd_;
    o.termName = termName;
    o.installSignalHandlers = false;
    o.monochrome = monochrome;
    o.graphics = std::move(graphics);
    o.askMetaMode = false;  // the answer written is the one to the sixel question
    terminal_ = std::make_unique<CursesTerminal>(o);
    take();  // what the start-up sent
  }
  ~CapturedTerminal() {
    terminal_.reset();
    std::fclose(out_);
    ::close(inFd_);
  }
  CursesTerminal& terminal() { return *terminal_; }
  // The bytes written since the last call.
  std::string take() {
    std::fflush(out_);
    const long end = std::ftell(out_);
    std::string bytes(static_cast<std::size_t>(end - taken_), '\0');
    std::fseek(out_, taken_, SEEK_SET);
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), out_);
    bytes.resize(got);
    std::fseek(out_, end, SEEK_SET);
    taken_ = end;
    return bytes;
  }

 private:
  FILE* out_;
  int inFd_;
  long taken_ = 0;
  std::unique_ptr<CursesTerminal> terminal_;
};

// Removes the terminal's own control sequences (CSI ... final, ESC ( x, ESC = ...), leaving
// what was printed.
std::string printedText(const std::string& bytes) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const unsigned char b = static_cast<unsigned char>(bytes[i]);
    if (b != 0x1B) {
      text += static_cast<char>(b);
      continue;
    }
    if (i + 1 < bytes.size() && bytes[i + 1] == '[') {
      i += 2;
      while (i < bytes.size() && !(bytes[i] >= 0x40 && bytes[i] <= 0x7E)) ++i;
    } else if (i + 1 < bytes.size() && (bytes[i + 1] == '(' || bytes[i + 1] == ')')) {
      i += 2;
    } else {
      i += 1;
    }
  }
  return text;
}

TEST(CursesOutput, ControlCodesInCellsReachTheTerminalAsTheirGlyphs) {
  CapturedTerminal t;
  Video v;
  for (int code = 1; code < 32; ++code) v.put(1, code, Cell{static_cast<std::uint8_t>(code), 7});
  v.put(1, 32, Cell{127, 7});
  t.terminal().present(v);
  const std::string text = printedText(t.take());
  EXPECT_NE(text.find("☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼⌂"), std::string::npos) << text;
  for (unsigned char b : text) {
    EXPECT_TRUE(b >= 0x20 || b == '\r' || b == '\n' || b == '\b') << "raw control byte " << int(b);
  }
}

TEST(CursesOutput, AnUnchangedScreenSendsNothing) {
  CapturedTerminal t;
  Video v;
  v.put(5, 5, Cell{219, 0x1E});
  t.terminal().present(v);
  EXPECT_FALSE(t.take().empty());
  t.terminal().present(v);
  EXPECT_EQ(t.take(), "");
  v.put(5, 6, Cell{'x', 0x1E});
  t.terminal().present(v);
  EXPECT_NE(printedText(t.take()).find('x'), std::string::npos);
}

TEST(CursesOutput, BoxCharactersAndMonochromeRendering) {
  CapturedTerminal t(true);
  EXPECT_FALSE(t.terminal().hasColour());
  Video v;
  const std::uint8_t top[] = {218, 196, 194, 196, 191};
  for (int i = 0; i < 5; ++i) v.put(3, 10 + i, Cell{top[i], 0x70});
  v.put(25, 40, Cell{'Z', 0x77});  // grey on grey: a blank bar, its character not shown
  t.terminal().present(v);
  const std::string bytes = t.take();
  EXPECT_NE(printedText(bytes).find("┌─┬─┐"), std::string::npos);
  EXPECT_EQ(printedText(bytes).find('Z'), std::string::npos);
  // Reverse video for attribute 112, whichever way the terminal's attribute string puts it.
  EXPECT_TRUE(bytes.find("\x1b[7m") != std::string::npos || bytes.find(";7m") != std::string::npos)
      << bytes;
}

TEST(CursesOutput, GraphicsScreenAsBrailleThenTextAgain) {
  CapturedTerminal t(false, "braille");
  Video v;
  v.put(1, 1, Cell{'T', 7});
  t.terminal().present(v);
  t.take();
  Canvas canvas(640, 200);
  canvas.fillRect(0, 0, 7, 1, Pixel::White);
  t.terminal().presentCanvas(canvas);
  const std::string graphics = printedText(t.take());
  // A line along the cell's top: braille dots 1 and 4 at least, never the raw picture.
  EXPECT_NE(graphics.find("\xE2\xA0"), std::string::npos) << graphics;  // U+280x
  t.terminal().presentCanvas(canvas);
  EXPECT_EQ(t.take(), "");  // the same picture is not sent again
  t.terminal().present(v);
  EXPECT_NE(printedText(t.take()).find('T'), std::string::npos);  // the text comes back whole
}

TEST(CursesOutput, SixelGraphicsWhenAskedUnlessTheTerminalSaysItHasNone) {
  struct Case {
    std::string answer;  // the terminal's device attributes
    bool sixel;
  };
  const Case cases[] = {
      {"", true},                    // silent: perhaps only slow, and sixel was asked for
      {"\x1b[?62;4;22c", true},      // lists sixel
      {"\x1b[?62;1;2;22c", false},   // answers without it
  };
  for (const Case& c : cases) {
    CapturedTerminal t(false, "sixel", c.answer);
    Canvas canvas(640, 200);
    canvas.fillRect(10, 10, 20, 20, Pixel::White);
    t.terminal().presentCanvas(canvas);
    const std::string bytes = t.take();
    const bool image = bytes.find("\x1bP") != std::string::npos;  // the sixel image starts
    EXPECT_EQ(image, c.sixel) << c.answer;
    if (c.sixel) {
      EXPECT_NE(bytes.find("\x1b\\"), std::string::npos);  // and ends
    } else {
      const std::string text = printedText(bytes);
      EXPECT_NE(text.find("\xE2\xA3"), std::string::npos) << "braille cells (U+28Cx)";
      EXPECT_NE(text.find("This terminal has no sixel graphics (ZOR_GRAPHICS=sixel).  Shown in "
                          "braille."),
                std::string::npos)
          << text;
    }
  }
}

// A view onto a wide form scrolled every way the designer scrolls it, with the title and
// status rows around it: the terminal shows the cells after every step.
// The writer draws on xterm; on the console curses draws the cells.
void showScrollsOfTheView(const std::string& termName) {
  SCOPED_TRACE(termName);
  CapturedTerminal t(false, "", "", termName);
  VtScreen vt;
  const auto formCell = [](int line, int column) -> std::uint8_t {
    if (line % 11 == 0) return 205;
    if (column == 1 || column == 200) return 186;
    if (line % 3 == 0 && column > 3 && column < 40) return static_cast<std::uint8_t>('A' + (line * 7 + column) % 26);
    if (line % 3 == 1 && column % 9 == 0) return static_cast<std::uint8_t>('0' + line % 10);
    return ' ';
  };
  int top = 1, left = 1;
  int markFrom = 0, markTo = -1;  // form lines shown in another colour, as a marked block
  Video v;
  const auto show = [&](const char* step) {
    for (int c = 1; c <= kScreenCols; ++c) v.put(1, c, Cell{static_cast<std::uint8_t>('a' + c % 26), 0x70});
    for (int r = 2; r <= 23; ++r)
      for (int c = 1; c <= kScreenCols; ++c) {
        const int line = top + r - 2;
        const std::uint8_t attr = line >= markFrom && line <= markTo ? 0x4E : 0x1F;
        v.put(r, c, Cell{formCell(line, left + c - 1), attr});
      }
    const std::string status = "Row:" + std::to_string(top) + " Col:" + std::to_string(left) + "   ";
    for (int c = 0; c < static_cast<int>(status.size()); ++c)
      v.put(25, 42 + c, Cell{static_cast<std::uint8_t>(status[static_cast<std::size_t>(c)]), 0x70});
    v.cursor() = Cursor{12, 40, true, CursorShape::Underline};
    t.terminal().present(v);
    vt.feed(t.take());
    EXPECT_EQ(mismatches(vt, v), "") << step;
    EXPECT_EQ(vt.row(), 11) << step;
    EXPECT_EQ(vt.col(), 39) << step;
  };
  show("first frame");
  struct Step {
    const char* name;
    int byRows, byColumns, times;
  };
  const Step steps[] = {
      {"down", 1, 0, 5},   {"up", -1, 0, 3},     {"page down", 22, 0, 2}, {"page up", -22, 0, 1},
      {"down 3", 3, 0, 2}, {"right", 0, 1, 4},   {"right 5", 0, 5, 3},    {"left", 0, -1, 2},
      {"left 5", 0, -5, 1}, {"up 2", -2, 0, 2},  {"down again", 1, 0, 3},
  };
  for (const Step& s : steps) {
    for (int i = 0; i < s.times; ++i) {
      top = std::clamp(top + s.byRows, 1, 79);
      left = std::clamp(left + s.byColumns, 1, 121);
      show(s.name);
    }
  }
  // A block marked in another colour, moved through and unmarked: rows change colour only.
  markFrom = top + 3;
  markTo = top + 15;
  show("mark");
  for (const int by : {22, -22, 1, 5}) {
    top = std::clamp(top + by, 1, 79);
    show("marked, moved");
  }
  left = std::clamp(left + 5, 1, 121);
  show("marked, right");
  markTo = -1;
  show("unmark");
}

TEST(CursesOutput, TheTerminalShowsTheCellsThroughScrollsOfTheView) {
  showScrollsOfTheView("xterm-256color");
  showScrollsOfTheView("linux");
}

// A view scrolled a line at a time, as the designer's Down key scrolls it: the region is set
// once and left for the next line, each line costs its new cells and one colour change each
// way (the changed colours only), and the terminal gets its whole region back at the end.
TEST(CursesOutput, AViewScrolledLineByLineSendsTheNewLineAndLittleElse) {
  CapturedTerminal t;
  {
    VtScreen vt;
    Video v;
    const auto show = [&](int top) {
      for (int r = 2; r <= 23; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) v.put(r, c, Cell{' ', 0x1F});
        v.put(r, 1, Cell{186, 0x1F});
        const std::string label = "Line " + std::to_string(top + r - 2);
        for (std::size_t i = 0; i < label.size(); ++i)
          v.put(r, 10 + static_cast<int>(i), Cell{static_cast<std::uint8_t>(label[i]), 0x1F});
      }
      const std::string status = "Line:" + std::to_string(top + 21);
      for (std::size_t i = 0; i < status.size(); ++i)
        v.put(25, 40 + static_cast<int>(i), Cell{static_cast<std::uint8_t>(status[i]), 0x74});
      v.cursor() = Cursor{23, 1, true, CursorShape::Underline};
      t.terminal().present(v);
      const std::string bytes = t.take();
      vt.feed(bytes);
      EXPECT_EQ(mismatches(vt, v), "") << top;
      return bytes;
    };
    show(1);
    EXPECT_NE(show(2).find("\x1b[2;23r"), std::string::npos);
    for (int top = 3; top < 12; ++top) {
      const std::string bytes = show(top);
      EXPECT_EQ(bytes.find("\x1b[2;23r"), std::string::npos) << "no region again: " << top;
      EXPECT_EQ(bytes.find("\x1b[m"), std::string::npos) << "no reset between colours";
      // The colour change (8), the line feed, the new line's border (3) and label at their
      // address (8 + 7), the status at its (8, the change back 8, the digits), the cursor
      // home (7).
      EXPECT_LE(bytes.size(), 52u) << top;
    }
  }
  t.terminal().restore();
  EXPECT_NE(t.take().find("\x1b[1;25r"), std::string::npos) << "the whole terminal given back";
}

// The graphics screen and the text screen replace each other whole on the terminal.
TEST(CursesOutput, TheGraphicsScreenAndTheTextReplaceEachOther) {
  CapturedTerminal t(false, "braille");
  VtScreen vt;
  Video v;
  for (int c = 1; c <= kScreenCols; ++c) v.put(12, c, Cell{'X', 0x1F});
  t.terminal().present(v);
  vt.feed(t.take());
  EXPECT_EQ(mismatches(vt, v), "");
  t.terminal().presentCanvas(Canvas(640, 200));
  vt.feed(t.take());
  for (int c = 0; c < kScreenCols; ++c) EXPECT_NE(vt.at(11, c), U'X') << c;
  t.terminal().present(v);
  vt.feed(t.take());
  EXPECT_EQ(mismatches(vt, v), "");
}

}  // namespace
}  // namespace platform
