// The screen writer against the model terminal: after every screen the terminal shows its
// cells and cursor, whatever moved, on terminals with and without the codes it likes.
#include "platform/curses/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/text/cp437.h"
#include "vt_screen.h"

namespace platform {
namespace {

// ANSI codes, each one that a terminal may lack switched off by a flag.
class AnsiCodes final : public TerminalCodes {
 public:
  bool region = true, shifts = true, insert = true, clear = true, along = true;

  const std::string& moveTo(int row, int col) override {
    return keep("\x1b[" + std::to_string(row + 1) + ";" + std::to_string(col + 1) + "H");
  }
  const std::string& moveRight(int n) override {
    return keep(along ? "\x1b[" + std::to_string(n) + "C" : "");
  }
  const std::string& carriageReturn() override { return keep(along ? "\r" : ""); }
  const std::string& rendition(int, std::uint8_t to) override {
    return keep("\x1b[0;3" + std::to_string(to & 7) + ";4" + std::to_string((to >> 4) & 7) + "m");
  }
  const std::string& scrollRegion(int top, int bottom) override {
    return keep(region ? "\x1b[" + std::to_string(top + 1) + ";" + std::to_string(bottom + 1) + "r" : "");
  }
  const std::string& scrollLines(int by) override {
    return keep(region ? "\x1b[" + std::to_string(std::abs(by)) + (by > 0 ? "S" : "T") : "");
  }
  const std::string& shiftChars(int count) override {
    if (count > 0) return keep(shifts ? "\x1b[" + std::to_string(count) + "P" : "");
    return keep(shifts && insert ? "\x1b[" + std::to_string(-count) + "@" : "");
  }
  const std::string& plainRendition() override { return keep("\x1b[0m"); }
  const std::string& clearToEnd() override { return keep(clear ? "\x1b[K" : ""); }
  const std::string& cursorVisibility(int state) override {
    return keep(state == 0 ? "\x1b[?25l" : "\x1b[?25h");
  }
  const std::string& cursorShape(CursorShape shape) override {
    return keep(shape == CursorShape::Block ? "\x1b[2 q" : "\x1b[4 q");
  }

 private:
  const std::string& keep(std::string s) {
    kept_[next_ = (next_ + 1) % kept_.size()] = std::move(s);
    return kept_[next_];
  }
  std::array<std::string, 8> kept_;
  std::size_t next_ = 0;
};

TerminalTraits traitsFor(int rows, int cols, bool eraseTakesBackground, bool lastCellScrolls) {
  TerminalTraits t;
  t.rows = rows;
  t.cols = cols;
  t.eraseTakesBackground = eraseTakesBackground;
  t.lastCellScrolls = lastCellScrolls;
  t.glyphs = cp437Glyphs(false);
  return t;
}

// Where the model terminal differs from the screen, beyond what mismatches() sees: the
// columns past the screen's must stay blank and uncoloured.
std::string beyondTheScreen(const VtScreen& vt, int rows, int cols) {
  std::string out;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < cols; ++c) {
      if (r < kScreenRows && c < kScreenCols) continue;
      if ((vt.at(r, c) != U' ' || vt.background(r, c) != -1) && out.size() < 100) {
        out += "(" + std::to_string(r + 1) + "," + std::to_string(c + 1) + ") ";
      }
    }
  }
  return out;
}

struct Terminal {
  const char* name;
  int rows, cols;
  bool eraseTakesBackground, lastCellScrolls;
  bool region, shifts, insert, clear;
  bool along = true;
};

// A form view scrolled, edited, marked and replaced at random, with a status row and the
// cursor moving: on each kind of terminal the model shows every screen exactly.
TEST(ScreenWriter, TheTerminalShowsEveryScreenWhateverItLacks) {
  const Terminal terminals[] = {
      {"xterm", 25, 80, true, false, true, true, true, true},
      {"no colour erase", 25, 80, false, false, true, true, true, true},
      {"wider and taller", 30, 100, true, false, true, true, true, true},
      {"no scrolling region", 25, 80, true, false, false, true, true, true},
      {"no shifts, no clear", 25, 80, true, false, true, false, false, false},
      {"last cell scrolls", 25, 80, true, true, true, true, true, true},
      {"last cell scrolls, no insert", 25, 80, false, true, true, true, false, true},
      {"no moves along a row", 25, 80, true, false, true, true, true, true, false},
  };
  for (const Terminal& term : terminals) {
    SCOPED_TRACE(term.name);
    AnsiCodes codes;
    codes.region = term.region;
    codes.shifts = term.shifts;
    codes.insert = term.insert;
    codes.clear = term.clear;
    codes.along = term.along;
    ScreenWriter writer(traitsFor(term.rows, term.cols, term.eraseTakesBackground, term.lastCellScrolls));
    VtScreen vt(term.rows, term.cols, term.lastCellScrolls);
    std::mt19937 random(7);
    int top = 1, left = 1, markFrom = 0, markTo = -1;
    std::array<std::uint8_t, 110 * 200> form{};
    for (std::size_t i = 0; i < form.size(); ++i) {
      const int line = static_cast<int>(i / 200), column = static_cast<int>(i % 200);
      form[i] = line % 11 == 0 ? 205 : column % 13 == 0 ? 186 : line % 3 == 0 ? static_cast<std::uint8_t>('a' + (i % 26)) : ' ';
    }
    Video v;
    std::string bytes;
    for (int step = 0; step < 300; ++step) {
      switch (random() % 9) {
        case 0: top += 1; break;
        case 1: top -= 1; break;
        case 2: top += static_cast<int>(random() % 2) == 0 ? 22 : -22; break;
        case 3: left += static_cast<int>(random() % 2) == 0 ? 1 : -1; break;
        case 4: left += static_cast<int>(random() % 2) == 0 ? 5 : -5; break;
        case 5: form[random() % form.size()] = static_cast<std::uint8_t>(random() % 256); break;
        case 6: markFrom = top + static_cast<int>(random() % 10); markTo = markFrom + static_cast<int>(random() % 12); break;
        case 7: markTo = -1; break;
        default: top += static_cast<int>(random() % 7) - 3; break;
      }
      top = std::clamp(top, 1, 79);
      left = std::clamp(left, 1, 121);
      for (int c = 1; c <= kScreenCols; ++c) v.put(1, c, Cell{static_cast<std::uint8_t>('A' + c % 26), 0x70});
      for (int r = 2; r <= 24; ++r) {
        const int line = top + r - 2;
        for (int c = 1; c <= kScreenCols; ++c) {
          const std::uint8_t attr = line >= markFrom && line <= markTo ? 0x4E : 0x17;
          v.put(r, c, Cell{form[static_cast<std::size_t>((line - 1) * 200 + left + c - 2)], attr});
        }
      }
      const std::string status = "Row:" + std::to_string(top) + " Col:" + std::to_string(left) + "    ";
      for (int c = 1; c <= kScreenCols; ++c) {
        const std::size_t i = static_cast<std::size_t>(c - 1);
        v.put(25, c, Cell{i < status.size() ? static_cast<std::uint8_t>(status[i]) : std::uint8_t{'.'}, 0x30});
      }
      v.cursor() = Cursor{2 + static_cast<int>(random() % 22), 1 + static_cast<int>(random() % 80),
                          random() % 5 != 0, CursorShape::Underline};
      bytes.clear();
      writer.update(v.cells(), v.cursor(), codes, bytes);
      vt.feed(bytes);
      std::string wrong = mismatches(vt, v);
      // A terminal that scrolls at its last cell and cannot insert is never sent that cell.
      if (term.lastCellScrolls && !term.insert && wrong == "(25,80) ") wrong.clear();
      ASSERT_EQ(wrong, "") << "step " << step;
      ASSERT_EQ(beyondTheScreen(vt, term.rows, term.cols), "") << "step " << step;
      if (v.cursor().visible) {
        ASSERT_EQ(vt.row(), v.cursor().row - 1) << "step " << step;
        ASSERT_EQ(vt.col(), v.cursor().col - 1) << "step " << step;
      }
    }
  }
}

// What goes out for the common keys: nothing for an unchanged screen, a cursor address for
// a moved cursor, the one cell for a changed one, and a scroll rather than a repaint.
TEST(ScreenWriter, SendsTheLeastForWhatChanged) {
  AnsiCodes codes;
  ScreenWriter writer(traitsFor(25, 80, true, false));
  Video v;
  for (int r = 2; r <= 24; ++r)
    for (int c = 1; c <= 80; ++c) v.put(r, c, Cell{static_cast<std::uint8_t>('a' + (r * 3 + c) % 26), 0x17});
  std::string bytes;
  writer.update(v.cells(), v.cursor(), codes, bytes);
  const auto next = [&] {
    bytes.clear();
    writer.update(v.cells(), v.cursor(), codes, bytes);
    return bytes;
  };
  EXPECT_EQ(next(), "");
  v.cursor().col = 9;
  EXPECT_EQ(next(), "\x1b[8C") << "along the row";
  v.put(5, 7, Cell{'#', 0x17});
  EXPECT_EQ(next(), "\x1b[5;7H\x1b[0;37;41m#\x1b[1;9H");
  v.cursor().col = 1;
  EXPECT_EQ(next(), "\r");
  v.moveCells(2, 24, 1, 0);  // the view scrolls up a line; a new one comes in at the bottom
  for (int c = 1; c <= 80; ++c) v.put(24, c, Cell{' ', 0x17});
  v.put(24, 3, Cell{'z', 0x17});
  const std::string scrolled = next();
  EXPECT_NE(scrolled.find("\x1b[2;24r"), std::string::npos) << scrolled;
  EXPECT_LT(scrolled.size(), 40u) << scrolled;
  v.cursor().visible = false;
  EXPECT_EQ(next(), "\x1b[?25l");
  EXPECT_EQ(next(), "");
  writer.forget();
  EXPECT_GT(next().size(), 1000u);  // everything again
}

}  // namespace
}  // namespace platform
