// The terminal's control sequences for the screen writer, from terminfo through curses: each
// made once and kept. Renditions are curses' own (vid_puts), so that colours and attributes go
// out as curses would send them; between two plain colour attributes (neither with an
// attribute such as bold or blink, neither the terminal's default colours) only the colours
// that change go out, in one sequence, where the terminal's colour codes take that form.
// Private to the curses backend.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include <ncursesw/curses.h>

#include "platform/curses/screen_writer.h"

namespace platform {

// A terminfo string capability, or "" when the terminal has none.
std::string capability(const char* name);

// Curses' colour pair for a foreground and background.
int cursesPairFor(bool sixteen, int fg, int bg);

// How curses draws a PC attribute.
struct CursesStyle {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

class CursesCodes final : public TerminalCodes {
 public:
  // colour: curses' colour pairs are set up (sixteen: one per foreground of 16).
  CursesCodes(bool colour, bool sixteen, bool asciiGlyphs, std::string shapeUnderline,
              std::string shapeBlock);

  // What the writer needs to know of this terminal, at its size now.
  TerminalTraits traits(int rows, int cols) const;
  // Whether the writer can draw on this terminal at all (it can address the cursor).
  bool usable() const { return !cup_.empty(); }
  // A clear leaves blanks in the colours curses set before it (or there are no colours).
  bool clearKeepsColours() const { return !colour_ || backColourErase_; }
  CursesStyle style(std::uint8_t attr) const;
  bool hidden(std::uint8_t attr) const;
  // The terminal drawing in the normal attribute, and curses told so: before curses draws.
  std::string normalRendition();
  const std::string& plainRendition() override;

  const std::string& moveTo(int row, int col) override;
  const std::string& moveRight(int n) override;
  const std::string& carriageReturn() override { return cr_; }
  const std::string& rendition(int from, std::uint8_t to) override;
  const std::string& scrollRegion(int top, int bottom) override;
  const std::string& scrollLines(int by) override;
  const std::string& shiftChars(int count) override;
  const std::string& clearToEnd() override { return el_; }
  const std::string& cursorVisibility(int state) override;
  const std::string& cursorShape(CursorShape shape) override;

 private:
  std::string vidPuts(std::uint8_t attr);
  std::string colourChange(std::uint8_t from, std::uint8_t to) const;

  bool colour_, sixteen_, asciiGlyphs_;
  std::string cup_, cuf_, cuf1_, cr_, setaf_, setab_, csr_, ind_, ri_, indn_, rin_, el_, dch_, dch1_, ich_, ich1_, sgr0_;
  std::array<std::string, 3> visibility_;
  std::string shapeUnderline_, shapeBlock_;
  bool backColourErase_ = false, autoMargin_ = false, delayedWrap_ = false;
  std::vector<std::string> cupText_;                  // per cell of the screen
  std::array<std::string, 256> fromUnknown_;          // per attribute
  std::array<bool, 256> fromUnknownMade_{};
  std::unordered_map<std::uint16_t, std::string> between_;  // from << 8 | to
  struct Region {
    int top = -1, bottom = -1;
    std::string text;
  };
  std::array<Region, 4> regions_;
  std::size_t nextRegion_ = 0;
  std::array<std::string, 2 * kScreenRows + 1> scrolls_;      // per lines + kScreenRows
  std::array<std::string, 2 * kScreenCols + 1> shifts_;       // per count + kScreenCols
  std::array<std::string, kScreenCols + 1> rights_;           // per columns
  std::string scratch_;  // an address outside the screen, made each time
  const std::string none_;
};

}  // namespace platform
