// The key viewer's screen, written straight into video memory (it sits below the screen
// primitives of the programs).
#include "platform/curses/key_viewer.h"

#include <cstdio>
#include <deque>
#include <optional>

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

// The bytes of an Alt key the terminal sent as 8-bit meta: one high byte (the C locale), or in
// a UTF-8 locale the character of a printable ASCII byte with its high bit set (Alt-B is "â",
// c3 a2).
bool looksLikeEightBitMeta(const std::string& bytes) {
  if (bytes.size() == 1) return static_cast<unsigned char>(bytes[0]) >= 0xA0;
  if (bytes.size() != 2) return false;
  const auto lead = static_cast<unsigned char>(bytes[0]);
  const auto next = static_cast<unsigned char>(bytes[1]);
  return (lead == 0xC2 && next >= 0xA0) || (lead == 0xC3 && next >= 0x80 && next <= 0xBF);
}

constexpr const char* kMetaHint =
    "Alt comes as 8-bit meta: set XTerm*metaSendsEscape: true";

}  // namespace

void runKeyViewer(Machine& machine, CursesTerminal& terminal, const std::string& title) {
  Video& v = machine.video();
  std::deque<std::string> log;
  int escapes = 0;
  bool metaSeen = false;
  for (;;) {
    v.clear(kTextAttr);
    text(v, 1, 1, kTitleAttr, std::string(kScreenCols, ' '));
    text(v, 1, 2, kTitleAttr, title);
    frame(v, 3, 3, 5 + kLogRows, 78);
    text(v, 3, 5, kFrameAttr, "\xB5 Key \xB3 DOS code \xB3 Bytes from the terminal \xC6");
    int row = 4;
    for (const std::string& line : log) text(v, row++, 5, kTextAttr, line);
    text(v, 22, 3, kTextAttr, "Press keys to see their DOS codes.  Esc twice in a row leaves.");
    text(v, 23, 3, kTextAttr, "Box characters: \xDA\xC4\xC2\xC4\xBF \xC9\xCD\xCB\xCD\xBB \xB0\xB1\xB2\xDB");
    if (metaSeen) text(v, 24, 3, kTextAttr, kMetaHint);
    v.cursor().visible = false;
    machine.present();
    std::string dropped;
    const std::optional<Key> read = terminal.readKeyOrDropped(dropped);
    char line[80];
    if (!read) {
      // Bytes that made no key: shown as they came, on their own row.
      std::snprintf(line, sizeof line, "%-13s %-9s  %s", "(no key)", "-",
                    hexBytes(dropped).substr(0, 48).c_str());
      metaSeen = metaSeen || looksLikeEightBitMeta(dropped);
      escapes = 0;
    } else {
      const Key key = *read;
      escapes = key == Key::ascii(ctrl::kEsc) ? escapes + 1 : 0;
      std::snprintf(line, sizeof line, "%-13s %-9s  %s", keyName(key).c_str(),
                    codeText(key).c_str(), hexBytes(terminal.lastKeyBytes()).substr(0, 48).c_str());
      metaSeen = metaSeen || looksLikeEightBitMeta(terminal.lastKeyBytes());
    }
    log.push_back(line);
    if (log.size() > kLogRows) log.pop_front();
    if (escapes >= 2) return;
  }
}

}  // namespace platform
