// The curses terminal's state, shared by the files of the backend: the terminal itself
// (curses_terminal.cpp), what it draws (curses_output.cpp) and what it reads (curses_input.cpp).
// Private to the backend.
#pragma once

#include <termios.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <ncursesw/curses.h>

#include "platform/canvas.h"
#include "platform/canvas_view.h"
#include "platform/curses/curses_terminal.h"
#include "platform/key_decoder.h"

namespace platform {

using SteadyClock = std::chrono::steady_clock;

inline std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             SteadyClock::now().time_since_epoch())
      .count();
}

// A terminfo string capability, or "" when the terminal has none.
inline std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

struct CursesTerminal::State {
  Options opt;
  SCREEN* screen = nullptr;
  FILE* out = nullptr;
  FILE* in = nullptr;
  int outFd = -1;
  bool colour = false;
  bool sixteen = false;
  bool restored = false;
  bool linuxConsole = false;
  termios original{};
  bool haveOriginal = false;

  Video last;                 // the screen as last presented
  bool lastValid = false;     // false: the next present draws every cell
  std::array<Cell, kScreenRows * kScreenCols> drawn{};  // what curses holds for each cell
  bool drawnValid = false;
  std::array<bool, kScreenRows> rowUnknown{};  // a row curses holds blanks in, not drawn[]
  // Each cell as curses takes it, made once per character and attribute; a table of the 256
  // characters for each attribute in use (a screen uses a handful), so the start pays for
  // none it does not show.
  struct GlyphTable {
    std::array<cchar_t, 256> cells{};
    std::array<bool, 256> made{};
    // What we send the terminal ourselves for each character: its UTF-8 or ASCII bytes.
    std::array<std::array<char, 4>, 256> text{};
    std::array<std::uint8_t, 256> textLength{};
    attr_t attrs = A_NORMAL;  // curses' rendition of the attribute
    short pair = 0;
  };
  std::array<std::unique_ptr<GlyphTable>, 256> glyphs;
  Cursor drawnCursor{};
  bool drawnCursorValid = false;
  // What the terminal offers to move cells itself; a scroll sent that way is mirrored in
  // curses' own pictures of the screen (curscr, newscr, stdscr), so that curses neither looks
  // for the scroll again nor sends the rows that moved.
  struct MoveCaps {
    std::string csr, cup, ind, ri, indn, rin, el, dch, dch1, ich, ich1;
    bool backColourErase = false;  // new lines come in the current background colour
    bool vertical = false;
    bool rows = false;  // rows may be written by us, beside curses
  } caps;
  // Rows we write ourselves when many change (a page, a sideways scroll): the strings made
  // once, and the rows put into curses' pictures as they now are, so curses sends nothing
  // for them.
  std::vector<std::string> cupText;  // per cell of the view, "" until made
  std::array<std::string, 9> dchText, ichText;  // per shift, "" until made
  std::unordered_map<std::uint16_t, std::string> sgrText;  // from attribute << 8 | to
  int termAttr = -1;       // the attribute the terminal draws in, -1 as curses left it
  bool cursesAttrInStep = true;  // curses believes the terminal draws in termAttr
  struct CachedCap {
    const std::string* cap = nullptr;
    int a = 0, b = 0;
    std::string text;
  };
  std::array<CachedCap, 8> capCache;
  std::size_t capCacheNext = 0;
  std::string moves;            // the terminal's own moves, sent before curses' update
  int physicalRow = 0, physicalCol = 0;  // where curses left the terminal's cursor
  bool tooSmall = false;

  std::string shapeUnderline, shapeBlock, shapeReset;
  std::string restoreBytes;  // what the signal guard sends to give the tty back
  KeyDecoder decoder;
  std::string pendingBytes, lastKeyBytes;
  std::optional<CanvasViewChoice> canvasView;  // chosen at the first graphics screen
  std::vector<std::uint8_t> shownCanvas;    // the canvas bits on the terminal now, if any
  std::optional<Canvas> lastCanvas;         // the graphics screen while it is on
  SteadyClock::time_point lastBell{};

  explicit State(Options o) : opt(std::move(o)), decoder(opt.escDelayMs) {}

  // ---- curses_output.cpp ----
  int pairFor(int fg, int bg) const;
  void setUpColours();
  const cchar_t& glyph(Cell cell);
  void renderRow(int row, const Cell* now, Cell* was, bool whole);
  bool scrollShiftedBlock(const std::array<Cell, kScreenRows * kScreenCols>& cells,
                          const std::array<int, kScreenRows>& changed, int count);
  void shiftRowSideways(int row, const Cell* now, Cell* was);
  bool writeRow(int row, const Cell* now, Cell* was, bool whole);
  void sendAttr(std::uint8_t attr);
  void endOwnRows();
  const std::string& cupFor(int row, int col);
  void loadMoveCaps();
  bool canMoveRows(int top, int bottom) const;
  void addCap(const char* s);
  const char* cachedCap(const std::string& cap, int a, int b);
  void sendMoves();
  void showNotice();
  void sendShape(CursorShape shape);
  void draw(const Video& video);
  void drawCanvas(const Canvas& canvas);

  // ---- curses_input.cpp ----
  void checkEvents();
  // Reads what is waiting (or waits up to timeoutMs, -1 = no limit) and feeds the decoder.
  void readInput(int timeoutMs);
  // Takes the terminal back after restore(): the other program could not be started and the
  // program goes on with its message.
  void resume();
  // Ctrl-S and Ctrl-Q are keys here, not flow control.
  void applyInputModes();
  // Asks the terminal for its primary device attributes; a list with 4 means sixel graphics,
  // nothing that it did not answer. Key bytes that arrive meanwhile go to the decoder as usual.
  std::optional<bool> askForSixel();
  std::optional<Key> take();
};

}  // namespace platform
