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
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <ncursesw/curses.h>

#include "platform/canvas.h"
#include "platform/canvas_view.h"
#include "platform/curses/curses_codes.h"
#include "platform/curses/curses_terminal.h"
#include "platform/curses/screen_writer.h"
#include "platform/key_decoder.h"

namespace platform {

using SteadyClock = std::chrono::steady_clock;

inline std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             SteadyClock::now().time_since_epoch())
      .count();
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
  // The terminal's codes, and the writer that draws the text screen with them. Without a
  // writer (the console maps some glyphs itself, a terminal without cursor addressing)
  // curses draws the cells.
  std::unique_ptr<CursesCodes> codes;
  std::unique_ptr<ScreenWriter> writer;
  bool cursesDrew = true;     // the terminal shows what curses drew, not the writer
  std::string sendBuffer;     // the writer's bytes for one screen

  // When curses draws the cells: what it holds for each, and each cell as it takes it.
  std::array<Cell, kScreenRows * kScreenCols> drawn{};
  bool drawnValid = false;
  std::array<bool, kScreenRows> rowUnknown{};  // a row curses holds blanks in, not drawn[]
  // A table of the 256 characters for each attribute in use (a screen uses a handful), so
  // the start pays for none it does not show.
  struct GlyphTable {
    std::array<cchar_t, 256> cells{};
    std::array<bool, 256> made{};
  };
  std::array<std::unique_ptr<GlyphTable>, 256> glyphs;
  Cursor drawnCursor{};
  bool drawnCursorValid = false;
  bool tooSmall = false;

  std::string shapeUnderline, shapeBlock, shapeReset;
  std::string restoreBytes;  // what the signal guard sends to give the tty back
  std::string modesOn, modesOff;  // the meta mode and the mouse, sent at start and at the end
  bool metaHigh = false;
  KeyDecoder decoder;
  std::string pendingBytes, lastKeyBytes;
  std::optional<CanvasViewChoice> canvasView;  // chosen when first needed (viewChoice())
  // What the device-attributes answer at start said of sixel; nothing when the start did not
  // ask, or asked and the terminal did not answer.
  std::optional<bool> sixelAtStart;
  std::vector<std::uint8_t> shownCanvas;    // the canvas bits on the terminal now, if any
  std::optional<Canvas> lastCanvas;         // the graphics screen while it is on
  SteadyClock::time_point lastBell{};

  explicit State(Options o) : opt(std::move(o)), decoder(opt.escDelayMs) {}

  // ---- curses_output.cpp ----
  void setUpColours();
  void setUpWriter();
  void draw(const Video& video);
  void drawWithWriter(const Video& video);
  // Curses is to draw the whole screen itself (a notice, graphics): the writer's rendition
  // is undone and curses clears first.
  void cursesTakesOver();
  void handBackToCurses(const std::string& rendition);
  // The writer is to draw: curses clears the screen (and takes the terminal back after a
  // restore), and the writer sends every cell.
  void handToWriter();
  void showNotice();
  void sendShape(CursorShape shape);
  void drawCanvas(const Canvas& canvas);
  // How the graphics screen is shown, chosen once: from ZOR_GRAPHICS and what the terminal
  // said of sixel at start, or asked now where the start did not ask.
  const CanvasViewChoice& viewChoice();

  // ---- curses_cells.cpp ----
  const cchar_t& glyph(Cell cell);
  void drawThroughCurses(const Video& video);
  void renderRow(int row, const Cell* now, Cell* was, bool whole);
  void shiftRowSideways(int row, const Cell* now, Cell* was);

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
  // Sends a question and reads the answers until answered(got) says the awaited one is in
  // (taking it out of got), waitMs ran out, or more came than any answer holds; what was
  // read and not taken.
  std::string askTerminal(std::string_view question, int waitMs,
                          const std::function<bool(std::string&)>& answered);
  // Asks for the meta mode (terminal_modes.h): its value, nothing when not answered. Key bytes
  // that came meanwhile are left in rest, for the decoder once it knows how to read them.
  std::optional<int> askMetaMode(std::string& rest);
  std::optional<Key> take();
  std::optional<InputEvent> takeEvent();
};

}  // namespace platform
