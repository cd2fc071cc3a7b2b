// What the terminal is sent to show the PC screen: the writer keeps the picture of what the
// terminal shows and, for each new screen, makes the least bytes it knows that change one
// into the other: a block of rows that moved is scrolled by the terminal (a scrolling
// region, left set for the next scroll of the same rows), a row that moved sideways is
// shifted by deleting or inserting characters, blanks that end a row are cleared to its end,
// and the cells that differ go out as runs, the cursor taken there by the shortest move it
// knows (none when it stands there, a carriage return, a move right, or an address).
//
// The writer knows nothing of terminfo or curses: the terminal's codes come through
// TerminalCodes, so that it can be fed screens and checked against a model terminal.
// Rows and columns are 0-based here.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/video.h"

namespace platform {

using ScreenCells = std::array<Cell, kScreenRows * kScreenCols>;

// The terminal's control sequences; "" where the terminal has none. Each string is made once
// by the implementation and kept, so that a screen costs no formatting.
class TerminalCodes {
 public:
  virtual ~TerminalCodes() = default;
  virtual const std::string& moveTo(int row, int col) = 0;
  // The cursor moved right by n columns on its row, and to the row's first column.
  virtual const std::string& moveRight(int n) = 0;
  virtual const std::string& carriageReturn() = 0;
  // From the rendition of attribute from (-1: not known) to that of attribute to.
  virtual const std::string& rendition(int from, std::uint8_t to) = 0;
  // Every attribute off and the terminal's own colours.
  virtual const std::string& plainRendition() = 0;
  // The scrolling region set to rows top..bottom, and back to the whole terminal.
  virtual const std::string& scrollRegion(int top, int bottom) = 0;
  // The region's rows moved up by lines (the cursor on its last row), or down when negative
  // (the cursor on its first row).
  virtual const std::string& scrollLines(int lines) = 0;
  // Characters deleted at the cursor (the rest of the row moves left), or inserted when
  // negative (the rest moves right).
  virtual const std::string& shiftChars(int count) = 0;
  virtual const std::string& clearToEnd() = 0;
  // 0 hidden, 1 normal, 2 very visible; and the shape.
  virtual const std::string& cursorVisibility(int state) = 0;
  virtual const std::string& cursorShape(CursorShape shape) = 0;
};

struct TerminalTraits {
  int rows = kScreenRows, cols = kScreenCols;  // the terminal's size, at least the screen's
  // Cleared cells and lines that scroll in take the current background colour: a clear
  // gives a blank of the current attribute.
  bool eraseTakesBackground = false;
  // Writing the terminal's last cell scrolls it at once (automatic margins without the
  // delayed wrap): that cell is put in by inserting before it.
  bool lastCellScrolls = false;
  // Each character's bytes: UTF-8 or an ASCII stand-in, at most 4.
  struct Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
  };
  std::array<Glyph, 256> glyphs{};
  // Attributes whose characters are not shown (drawn as blanks).
  std::array<bool, 256> hidden{};
};

// The 256 characters' bytes: the PC's glyphs in UTF-8, or their ASCII stand-ins.
std::array<TerminalTraits::Glyph, 256> cp437Glyphs(bool ascii);

// A block of rows now standing shift rows higher (lower when negative) than before: rows
// from .. from + length - 1 hold what rows from + shift .. held.
struct MovedBlock {
  int from = 0, length = 0, shift = 0;
  int top() const { return shift > 0 ? from : from + shift; }
  int bottom() const { return (shift > 0 ? from + shift : from) + length - 1; }
  // The first of the rows that come in, where the block left.
  int firstIn() const { return shift > 0 ? bottom() - shift + 1 : top(); }
};

// The block's rows moved in a picture of the screen; the rows it leaves keep what they held.
void moveBlock(ScreenCells& cells, const MovedBlock& block);

// The longest block of at least minLength rows of now that stands in was a few rows away
// (known[r]: row r of was is what the terminal shows). changed lists the rows that differ.
std::optional<MovedBlock> findMovedBlock(const ScreenCells& now, const ScreenCells& was,
                                         const std::array<bool, kScreenRows>& known,
                                         const std::array<int, kScreenRows>& changed, int count,
                                         int minLength);

// Whether a row changed across at least half its width (a shift, rather than an edit).
bool wideChange(const Cell* now, const Cell* was);
// Whether a row's cells moved left by k columns (right when negative).
bool shiftedBy(const Cell* now, const Cell* was, int k);
// Where a row that changed widely moved left (positive) or right (negative) by a few
// columns, or 0.
int sidewaysShift(const Cell* now, const Cell* was);
// The picture was of a row shifted by k as the terminal shifts it; the cells that came in are
// made to differ from now, so that they are sent.
void shiftPicture(Cell* was, const Cell* now, int k);

class ScreenWriter {
 public:
  explicit ScreenWriter(TerminalTraits traits) : traits_(std::move(traits)) {}

  // The terminal shows something else (a clear, another program, a resize): every cell is
  // sent again, and the rendition and cursor are set again.
  void forget();
  void resize(int rows, int cols);
  // The terminal was just cleared to blanks that look like blank: only the rest is sent.
  void cleared(Cell blank);

  // Appends to out what makes the terminal show cells and the cursor (1-based, as in Video).
  void update(const ScreenCells& cells, const Cursor& cursor, TerminalCodes& codes,
              std::string& out);
  // The scrolling region back to the whole terminal, as anything else that draws on it
  // (curses, the shell after the program) expects it; nothing when it is so already.
  void wholeRegion(TerminalCodes& codes, std::string& out);

 private:
  void scrollBlock(const ScreenCells& cells, const MovedBlock& block, TerminalCodes& codes,
                   std::string& out);
  void writeRow(int row, const Cell* now, bool whole, TerminalCodes& codes, std::string& out);
  bool writeCells(const Cell* now, int from, int to, TerminalCodes& codes, std::string& out);
  void writeLastCell(int row, const Cell* now, TerminalCodes& codes, std::string& out);
  void setRendition(std::uint8_t attr, TerminalCodes& codes, std::string& out);
  void moveCursor(int row, int col, TerminalCodes& codes, std::string& out);
  Cell* shownRow(int row) { return shown_.data() + static_cast<std::ptrdiff_t>(row) * kScreenCols; }

  TerminalTraits traits_;
  ScreenCells shown_{};                       // what the terminal shows
  std::array<bool, kScreenRows> known_{};     // false: the row is not known, sent whole
  int rendition_ = -1;                        // the attribute the terminal draws in, -1 unknown
  struct Place {
    int row = 0, col = 0;  // 0-based
    bool operator==(const Place&) const = default;
  };
  std::optional<Place> at_;                   // where the terminal's cursor is, if known
  // The scrolling region the terminal has: the whole terminal (nullopt), rows top..bottom,
  // or not known (after forget()).
  std::optional<std::pair<int, int>> region_;
  bool regionKnown_ = true;
  int visibility_ = -1;                       // the cursor state last sent
  std::optional<CursorShape> shape_;          // the cursor shape last sent
  int screenShift_ = 0;    // the sideways shift rows of this screen showed, 0 none yet
  int shiftSearches_ = 0;  // rows of this screen that changed widely without a shift
};

}  // namespace platform
