// The screen writer: the least bytes it knows that turn what the terminal shows into the new
// screen.
#include "platform/curses/screen_writer.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/text/cp437.h"

namespace platform {

namespace {

static_assert(sizeof(Cell) == 2, "rows are compared as bytes");

// A block of rows that moved is scrolled by the terminal only from this many rows on.
constexpr int kMinScrolledRows = 3;
// Sideways shifts looked for: the view moves by one column, or five with Ctrl.
constexpr int kMaxSideShift = 8;
// Unchanged cells up to this many between two changed ones are sent with them: fewer bytes
// than a new cursor address.
constexpr int kJoinGap = 4;
// Trailing blanks are cleared to the end of the row only when at least this many differ.
constexpr int kMinCleared = 5;

// The cell looked at first when rows are compared for a move: the middle of a row differs
// more often than its edges, which a frame may share.
constexpr int kMiddle = kScreenCols / 2;

// One compare of both bytes, where the hot loops look at every cell.
bool sameCell(Cell a, Cell b) {
  std::uint16_t x = 0, y = 0;
  std::memcpy(&x, &a, sizeof x);
  std::memcpy(&y, &b, sizeof y);
  return x == y;
}

bool sameCells(const Cell* a, const Cell* b, int n) {
  return std::memcmp(a, b, sizeof(Cell) * static_cast<std::size_t>(n)) == 0;
}

const Cell* rowOf(const ScreenCells& cells, int row) {
  return cells.data() + static_cast<std::ptrdiff_t>(row) * kScreenCols;
}

// A cell that differs from the one given, so that it is sent.
Cell unlike(Cell c) { return Cell{static_cast<std::uint8_t>(c.ch ^ 1), c.attr}; }

}  // namespace

std::optional<MovedBlock> findMovedBlock(const ScreenCells& now, const ScreenCells& was,
                                         const std::array<bool, kScreenRows>& known,
                                         const std::array<int, kScreenRows>& changed, int count,
                                         int minLength) {
  MovedBlock best;
  // The first changed rows are the candidates for the block's first row: a scroll down
  // brings in its new row above the block.
  for (int t = 0; t < std::min(count, 3) && best.length < minLength; ++t) {
    const int r = changed[static_cast<std::size_t>(t)];
    for (int d = 1; d < kScreenRows; ++d) {
      for (const int k : {d, -d}) {
        const int from0 = r + k;
        // A middle cell that differs rules the row out before a whole row is compared.
        if (from0 < 0 || from0 >= kScreenRows || rowOf(now, r)[kMiddle] != rowOf(was, from0)[kMiddle]) continue;
        int length = 0;
        for (int from = r + k; r + length < kScreenRows && from + length >= 0 &&
                               from + length < kScreenRows &&
                               known[static_cast<std::size_t>(from + length)] &&
                               sameCells(rowOf(now, r + length), rowOf(was, from + length), kScreenCols);
             ++length) {
        }
        if (length > best.length) best = MovedBlock{r, length, k};
      }
    }
  }
  if (best.length < minLength) return std::nullopt;
  return best;
}

bool wideChange(const Cell* now, const Cell* was) {
  int first = 0, last = kScreenCols - 1;
  while (first < kScreenCols && now[first] == was[first]) ++first;
  while (last > first && now[last] == was[last]) --last;
  return last - first >= kScreenCols / 2;
}

bool shiftedBy(const Cell* now, const Cell* was, int k) {
  const int kept = kScreenCols - std::abs(k);
  if (k > 0) return now[kMiddle] == was[kMiddle + k] && sameCells(now, was + k, kept);
  return now[kMiddle - k] == was[kMiddle] && sameCells(now - k, was, kept);
}

int sidewaysShift(const Cell* now, const Cell* was) {
  if (!wideChange(now, was)) return 0;  // a change, not a shift
  for (int k = 1; k <= kMaxSideShift; ++k) {
    if (shiftedBy(now, was, k)) return k;
    if (shiftedBy(now, was, -k)) return -k;
  }
  return 0;
}

std::array<TerminalTraits::Glyph, 256> cp437Glyphs(bool ascii) {
  std::array<TerminalTraits::Glyph, 256> glyphs;
  std::string text;
  for (int ch = 0; ch < 256; ++ch) {
    const auto code = static_cast<std::uint8_t>(ch);
    text.clear();
    appendUtf8(text, ascii ? static_cast<char32_t>(cp437ToAscii(code)) : cp437ToUnicode(code));
    TerminalTraits::Glyph& g = glyphs[code];
    std::memcpy(g.bytes.data(), text.data(), text.size());
    g.length = static_cast<std::uint8_t>(text.size());
  }
  return glyphs;
}

void moveBlock(ScreenCells& cells, const MovedBlock& block) {
  const int top = block.top(), n = std::abs(block.shift);
  const auto rows = static_cast<std::size_t>(block.bottom() - top + 1 - n);
  Cell* d = cells.data();
  const std::ptrdiff_t to = block.shift > 0 ? top : top + n, from = block.shift > 0 ? top + n : top;
  std::memmove(d + to * kScreenCols, d + from * kScreenCols, sizeof(Cell) * kScreenCols * rows);
}

void shiftPicture(Cell* was, const Cell* now, int k) {
  const int kept = kScreenCols - std::abs(k);
  if (k > 0) {
    std::memmove(was, was + k, sizeof(Cell) * static_cast<std::size_t>(kept));
    for (int c = kept; c < kScreenCols; ++c) was[c] = unlike(now[c]);
  } else {
    std::memmove(was - k, was, sizeof(Cell) * static_cast<std::size_t>(kept));
    for (int c = 0; c < -k; ++c) was[c] = unlike(now[c]);
  }
}

void ScreenWriter::forget() {
  known_.fill(false);
  rendition_ = -1;
  at_.reset();
  regionKnown_ = false;
  visibility_ = -1;
  shape_.reset();
}

void ScreenWriter::resize(int rows, int cols) {
  traits_.rows = std::max(rows, kScreenRows);
  traits_.cols = std::max(cols, kScreenCols);
  forget();
}

void ScreenWriter::cleared(Cell blank) {
  shown_.fill(blank);
  known_.fill(true);
  at_.reset();
}

void ScreenWriter::wholeRegion(TerminalCodes& codes, std::string& out) {
  if (regionKnown_ && !region_) return;
  out += codes.scrollRegion(0, traits_.rows - 1);
  region_.reset();
  regionKnown_ = true;
  at_.reset();  // setting a region takes the cursor home
}

void ScreenWriter::moveCursor(int row, int col, TerminalCodes& codes, std::string& out) {
  if (at_ && at_->row == row) {
    if (at_->col == col) return;
    const std::string& address = codes.moveTo(row, col);
    const std::string& along = col == 0 ? codes.carriageReturn()
                               : col > at_->col ? codes.moveRight(col - at_->col)
                                                : address;
    if (!along.empty() && along.size() < address.size()) {
      out += along;
      at_ = Place{row, col};
      return;
    }
  }
  out += codes.moveTo(row, col);
  at_ = Place{row, col};
}

void ScreenWriter::setRendition(std::uint8_t attr, TerminalCodes& codes, std::string& out) {
  if (rendition_ == attr) return;
  out += codes.rendition(rendition_, attr);
  rendition_ = attr;
}

void ScreenWriter::update(const ScreenCells& cells, const Cursor& cursor, TerminalCodes& codes,
                          std::string& out) {
  const int visibility = cursor.visible ? (cursor.shape == CursorShape::Block ? 2 : 1) : 0;
  if (visibility == 0 && visibility_ != 0) {  // hidden before the cells are drawn
    out += codes.cursorVisibility(0);
    visibility_ = 0;
  }
  std::array<int, kScreenRows> changed{};
  int count = 0;
  const auto findChanged = [&] {
    count = 0;
    for (int r = 0; r < kScreenRows; ++r) {
      if (!known_[static_cast<std::size_t>(r)] ||
          !sameCells(rowOf(cells, r), shownRow(r), kScreenCols)) {
        changed[static_cast<std::size_t>(count++)] = r;
      }
    }
  };
  findChanged();
  screenShift_ = 0;
  shiftSearches_ = 0;
  if (count >= kMinScrolledRows && !codes.scrollRegion(0, traits_.rows - 1).empty() &&
      !codes.scrollLines(1).empty() && !codes.scrollLines(-1).empty()) {
    if (const auto block = findMovedBlock(cells, shown_, known_, changed, count, kMinScrolledRows)) {
      scrollBlock(cells, *block, codes, out);
      findChanged();
    }
  }
  for (int i = 0; i < count; ++i) {
    const int r = changed[static_cast<std::size_t>(i)];
    writeRow(r, rowOf(cells, r), !known_[static_cast<std::size_t>(r)], codes, out);
  }
  if (visibility != 0) {
    const int row = std::clamp(cursor.row, 1, kScreenRows), col = std::clamp(cursor.col, 1, kScreenCols);
    moveCursor(row - 1, col - 1, codes, out);
    if (visibility != visibility_) {
      out += codes.cursorVisibility(visibility);
      visibility_ = visibility;
    }
    if (shape_ != cursor.shape) {
      out += codes.cursorShape(cursor.shape);
      shape_ = cursor.shape;
    }
  }
}

// Rows of the block move inside a scrolling region set around them and the rows they leave;
// the rows that come in are written afterwards like any changed row.
void ScreenWriter::scrollBlock(const ScreenCells& cells, const MovedBlock& block,
                               TerminalCodes& codes, std::string& out) {
  const int top = block.top(), bottom = block.bottom();
  const int n = std::abs(block.shift);
  const int firstIn = block.firstIn();
  const bool exact = traits_.cols == kScreenCols;
  std::optional<Cell> cameIn;  // what the rows that come in show, when known
  if (traits_.eraseTakesBackground) {
    const Cell incoming = rowOf(cells, firstIn)[kScreenCols - 1];
    if (exact && incoming.ch == ' ') {
      // The lines come in as blanks of the rows' own colour, and only what is not blank is
      // written.
      setRendition(incoming.attr, codes, out);
      cameIn = incoming;
    } else {
      // Otherwise they come in plain: beyond the screen's columns a line must not take a
      // colour.
      out += codes.plainRendition();
      rendition_ = -1;
    }
  }
  // The region stays set: the next scroll of the same rows (the next line of a view) needs
  // none, and every other write addresses its cells, which a region does not bound. Not on
  // a terminal whose last column wraps at once: a cell written there on the region's last
  // row would scroll the region.
  if (!regionKnown_ || region_ != std::pair{top, bottom}) {
    out += codes.scrollRegion(top, bottom);
    region_ = std::pair{top, bottom};
    regionKnown_ = true;
    at_.reset();  // setting a region takes the cursor home
  }
  // The cursor on the row the lines scroll from, at its first column: a line feed that the
  // terminal's output turns into a carriage return and a line feed leaves it there too.
  const int from = block.shift > 0 ? bottom : top;
  if (!at_ || at_->row != from) {
    out += codes.moveTo(from, 0);
  } else if (at_->col != 0) {
    out += codes.carriageReturn().empty() ? codes.moveTo(from, 0) : codes.carriageReturn();
  }
  at_ = Place{from, 0};
  out += codes.scrollLines(block.shift);
  if (traits_.lastCellScrolls) wholeRegion(codes, out);
  moveBlock(shown_, block);
  for (int r = firstIn; r < firstIn + n; ++r) {
    known_[static_cast<std::size_t>(r)] = cameIn.has_value();
    if (cameIn) std::fill_n(shownRow(r), kScreenCols, *cameIn);
  }
}

void ScreenWriter::writeRow(int row, const Cell* now, bool whole, TerminalCodes& codes,
                            std::string& out) {
  Cell* was = shownRow(row);
  const bool exact = traits_.cols == kScreenCols;  // nothing lies beyond the screen's columns
  const bool holdsLastCell = exact && row == traits_.rows - 1 && traits_.lastCellScrolls;
  // Rows move sideways together: once a row has shown the shift, the others are tried with
  // it alone, and after two rows changed widely without one, no more are tried.
  if (!whole && exact && shiftSearches_ < 2 && wideChange(now, was)) {
    const int k = screenShift_ != 0 ? (shiftedBy(now, was, screenShift_) ? screenShift_ : 0)
                                    : sidewaysShift(now, was);
    if (k == 0 && screenShift_ == 0) ++shiftSearches_;
    if (k != 0) screenShift_ = k;
    if (k != 0) {
      const std::string& shift = codes.shiftChars(k);
      if (!shift.empty()) {
        moveCursor(row, 0, codes, out);
        out += shift;
        shiftPicture(was, now, k);
      }
    }
  }
  const auto differs = [&](int c) { return whole || !sameCell(now[c], was[c]); };
  // Blanks of one attribute that end the row are cleared to its end, where a clear takes
  // the current colour.
  int tail = kScreenCols;
  if (exact && traits_.eraseTakesBackground && now[kScreenCols - 1].ch == ' ' &&
      !codes.clearToEnd().empty()) {
    while (tail > 0 && sameCell(now[tail - 1], now[kScreenCols - 1])) --tail;
    int differing = 0;
    for (int c = tail; c < kScreenCols; ++c) differing += differs(c) ? 1 : 0;
    if (differing < kMinCleared) tail = kScreenCols;
  }
  const int end = holdsLastCell && tail == kScreenCols ? kScreenCols - 1 : tail;
  for (int c = 0; c < end;) {
    if (!differs(c)) {
      ++c;
      continue;
    }
    int lastChanged = whole ? end - 1 : c;
    for (int e = c + 1; !whole && e < end && e - lastChanged <= kJoinGap; ++e) {
      if (!sameCell(now[e], was[e])) lastChanged = e;
    }
    moveCursor(row, c, codes, out);
    const bool narrow = writeCells(now, c, lastChanged, codes, out);
    at_.reset();
    if (narrow && lastChanged + 1 < traits_.cols) at_ = Place{row, lastChanged + 1};
    c = lastChanged + 1;
  }
  bool lastCellShown = true;
  if (tail < kScreenCols) {
    moveCursor(row, tail, codes, out);
    setRendition(now[tail].attr, codes, out);
    out += codes.clearToEnd();
  } else if (end < kScreenCols && differs(kScreenCols - 1)) {
    lastCellShown = !codes.shiftChars(-1).empty();
    if (lastCellShown) writeLastCell(row, now, codes, out);
  }
  std::memcpy(was, now, sizeof(Cell) * kScreenCols);
  if (!lastCellShown) was[kScreenCols - 1] = unlike(now[kScreenCols - 1]);
  known_[static_cast<std::size_t>(row)] = true;
}

// The cells from..to of a row, the cursor standing at from. Whether every one went out as a
// single byte (ASCII, or a blank for a hidden one), which every terminal draws one column
// wide, so that the cursor's column is known after them; a line-drawing or other character
// may be drawn wide where the terminal takes such characters as wide ones.
bool ScreenWriter::writeCells(const Cell* now, int from, int to, TerminalCodes& codes,
                              std::string& out) {
  std::array<char, kScreenCols * 4> text;
  std::size_t bytes = 0;
  for (int c = from; c <= to;) {
    const std::uint8_t attr = now[c].attr;
    setRendition(attr, codes, out);
    std::size_t n = 0;
    if (traits_.hidden[attr]) {
      for (; c <= to && now[c].attr == attr; ++c) text[n++] = ' ';
    } else {
      for (; c <= to && now[c].attr == attr; ++c) {
        const TerminalTraits::Glyph& g = traits_.glyphs[now[c].ch];
        std::memcpy(text.data() + n, g.bytes.data(), 4);
        n += g.length;
      }
    }
    out.append(text.data(), n);
    bytes += n;
  }
  return bytes == static_cast<std::size_t>(to - from + 1);
}

// The terminal's last cell, where writing scrolls: the character goes in one column before
// it and the one that belongs there is inserted ahead of it.
void ScreenWriter::writeLastCell(int row, const Cell* now, TerminalCodes& codes,
                                 std::string& out) {
  constexpr int kLast = kScreenCols - 1;
  out += codes.moveTo(row, kLast - 1);
  writeCells(now, kLast, kLast, codes, out);
  out += codes.moveTo(row, kLast - 1);
  setRendition(now[kLast - 1].attr, codes, out);
  out += codes.shiftChars(-1);
  writeCells(now, kLast - 1, kLast - 1, codes, out);
  at_.reset();
}

}  // namespace platform
