// The key viewer's screen, written straight into video memory (it sits below the screen
// primitives of the programs).
#include "platform/curses/key_viewer.h"

#include <cstdio>
#include <deque>

#include "platform/curses/curses_terminal.h"
#include "platform/machine.h"

namespace platform {

namespace {

constexpr std::uint8_t kFrameAttr = 0x1F;
constexpr std::uint8_t kTextAttr = 0x17;
constexpr std::uint8_t kTitleAttr = 0x70;
// The frame's bottom is row 5 + 15 = 20, so log lines fill rows 4 to 18; above 16 the frame would
// reach the help text on row 22.
constexpr int kLogRows = 15;

// Columns count from 1 and text past the last is cut off. Each byte fills one cell as a character
// code, so a multi-byte character would take several.
void text(Video& v, int row, int col, std::uint8_t attr, const std::string& s) {
  for (std::size_t i = 0; i < s.size() && col + static_cast<int>(i) <= kScreenCols; ++i) {
    v.put(row, col + static_cast<int>(i), Cell{static_cast<std::uint8_t>(s[i]), attr});
  }
}

void frame(Video& v, int top, int left, int bottom, int right) {
  for (int r = top; r <= bottom; ++r) {
    for (int c = left; c <= right; ++c) {
      std::uint8_t ch = ' ';
      const bool edgeRow = r == top || r == bottom;
      const bool edgeCol = c == left || c == right;
      if (edgeRow && edgeCol) {
        ch = r == top ? (c == left ? 201 : 187) : (c == left ? 200 : 188);
      } else if (edgeRow) {
        ch = 205;
      } else if (edgeCol) {
        ch = 186;
      }
      v.put(r, c, Cell{ch, kFrameAttr});
    }
  }
}

std::string hexBytes(const std::string& bytes) {
  std::string s;
  char buf[8];
  // Unsigned, so that a byte such as 0xe2 prints as "e2" and is not sign-extended.
  for (unsigned char b : bytes) {
    std::snprintf(buf, sizeof buf, "%02x ", b);
    s += buf;
  }
  return s;
}

std::string codeText(Key key) {
  return key.isExtended() ? "0," + std::to_string(key.scan) : std::to_string(key.ch);
}

}  // namespace

// Each pass redraws the whole screen from the log, then waits for a key, so a key's line appears
// on the next pass.
void runKeyViewer(Machine& machine, CursesTerminal& terminal, const std::string& title) {
  Video& v = machine.video();
  std::deque<std::string> log;
  int escapes = 0;
  for (;;) {
    v.clear(kTextAttr);
    text(v, 1, 1, kTitleAttr, std::string(kScreenCols, ' '));
    text(v, 1, 2, kTitleAttr, title);
    frame(v, 3, 3, 5 + kLogRows, 78);
    // Drawn after the frame because it overwrites part of its top edge.
    text(v, 3, 5, kFrameAttr, "\xB5 Key \xB3 DOS code \xB3 Bytes from the terminal \xC6");
    int row = 4;
    for (const std::string& line : log) text(v, row++, 5, kTextAttr, line);
    text(v, 22, 3, kTextAttr, "Press keys to see their DOS codes.  Esc twice in a row leaves.");
    text(v, 23, 3, kTextAttr, "Box characters: \xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xB0\xB1\xB2\xDB");
    v.cursor().visible = false;
    const Key key = machine.getKey();
    // Any other key resets the count, so Esc, A, Esc does not leave.
    escapes = key == Key::ascii(ctrl::kEsc) ? escapes + 1 : 0;
    char line[80];
    // At three characters a byte, 48 show 16 bytes. With a name of up to 13 characters the line is
    // at most 73 wide, ending in column 77, just inside the frame.
    std::snprintf(line, sizeof line, "%-13s %-9s  %s", keyName(key).c_str(), codeText(key).c_str(),
                  hexBytes(terminal.lastKeyBytes()).substr(0, 48).c_str());
    log.push_back(line);
    if (log.size() > kLogRows) log.pop_front();
    if (escapes >= 2) return;
  }
}

}  // namespace platform
