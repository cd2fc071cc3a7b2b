// Where the screen writer cannot draw (the console, which maps some glyphs itself; a terminal
// without cursor addressing), curses draws the cells: each row's changed cells are handed to
// it as runs, and a block of rows that moved is moved in its screen too, so that it can let
// the terminal scroll.
#include <cstring>

#include "platform/curses/curses_state.h"
#include "platform/text/cp437.h"

namespace platform {

namespace {

using Cells = std::array<Cell, kScreenRows * kScreenCols>;

// Unchanged cells shorter than this between two changed ones go to curses with them: one
// call instead of two, and curses sends nothing for a cell the terminal already shows.
constexpr int kJoinGap = 4;
// A block of rows that moved is moved in curses' screen only from this many rows on.
constexpr int kMinScrolledRows = 3;

bool sameRow(const Cell* a, const Cell* b) {
  return std::memcmp(a, b, sizeof(Cell) * kScreenCols) == 0;
}

const Cell* rowOf(const Cells& cells, int row) {
  return cells.data() + static_cast<std::ptrdiff_t>(row) * kScreenCols;
}

}  // namespace

const cchar_t& CursesTerminal::State::glyph(Cell cell) {
  std::unique_ptr<GlyphTable>& table = glyphs[cell.attr];
  if (!table) table = std::make_unique<GlyphTable>();
  cchar_t& cc = table->cells[cell.ch];
  if (table->made[cell.ch]) return cc;
  char32_t g = opt.asciiGlyphs ? static_cast<char32_t>(cp437ToAscii(cell.ch))
                               : cp437ToUnicode(cell.ch);
  if (codes->hidden(cell.attr)) g = U' ';
  const CursesStyle style = codes->style(cell.attr);
  wchar_t text[2] = {static_cast<wchar_t>(g), L'\0'};
  setcchar(&cc, text, style.attrs, style.pair, nullptr);
  table->made[cell.ch] = true;
  return cc;
}

// Rows are 0-based here. Hands curses the cells of a row that differ from what it holds, as
// runs.
void CursesTerminal::State::renderRow(int row, const Cell* now, Cell* was, bool whole) {
  std::array<cchar_t, kScreenCols> run;
  int c = 0;
  while (c < kScreenCols) {
    if (!whole && now[c] == was[c]) {
      ++c;
      continue;
    }
    int lastChanged = c;
    for (int e = c + 1; e < kScreenCols && e - lastChanged <= kJoinGap; ++e) {
      if (whole || now[e] != was[e]) lastChanged = e;
    }
    for (int i = c; i <= lastChanged; ++i) {
      run[static_cast<std::size_t>(i - c)] = glyph(now[i]);
      was[i] = now[i];
    }
    mvadd_wchnstr(row, c, run.data(), lastChanged - c + 1);
    c = lastChanged + 1;
  }
}

// A row whose cells moved left or right (the view scrolled sideways) is shifted inside
// curses, which then lets the terminal delete or insert the characters; only the cells that
// came in are drawn.
void CursesTerminal::State::shiftRowSideways(int row, const Cell* now, Cell* was) {
  const int k = sidewaysShift(now, was);
  if (k == 0) return;
  wmove(stdscr, row, 0);
  if (k > 0) {
    for (int i = 0; i < k; ++i) wdelch(stdscr);
  } else {
    for (int i = 0; i < -k; ++i) winsch(stdscr, ' ');
    // What was pushed beyond the view's last column is blanked again on a wider terminal.
    for (int c = kScreenCols; c < kScreenCols - k && c < COLS; ++c) mvwaddch(stdscr, row, c, ' ');
  }
  // The cells that came in are blanks in curses; the picture makes them differ.
  shiftPicture(was, now, k);
}

void CursesTerminal::State::drawThroughCurses(const Video& video) {
  const Cells& cells = video.cells();
  std::array<int, kScreenRows> changed{};
  std::array<bool, kScreenRows> known{};
  int count = 0;
  const auto findChanged = [&] {
    count = 0;
    for (int r = 0; r < kScreenRows; ++r) {
      const auto i = static_cast<std::size_t>(r);
      known[i] = drawnValid && !rowUnknown[i];
      if (!known[i] || !sameRow(rowOf(cells, r), rowOf(drawn, r))) {
        changed[static_cast<std::size_t>(count++)] = r;
      }
    }
  };
  findChanged();
  // The block is moved in curses' screen, which then finds the scroll itself.
  if (const auto block = count >= kMinScrolledRows
                             ? findMovedBlock(cells, drawn, known, changed, count, kMinScrolledRows)
                             : std::nullopt) {
    const int top = block->top(), bottom = block->bottom(), n = std::abs(block->shift);
    setscrreg(top, bottom);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, block->shift);
    scrollok(stdscr, FALSE);
    setscrreg(0, LINES - 1);
    moveBlock(drawn, *block);
    const int firstIn = block->firstIn();
    for (int r = firstIn; r < firstIn + n; ++r) rowUnknown[static_cast<std::size_t>(r)] = true;
    findChanged();
  }
  for (int i = 0; i < count; ++i) {
    const int r = changed[static_cast<std::size_t>(i)];
    const Cell* now = rowOf(cells, r);
    Cell* was = drawn.data() + static_cast<std::ptrdiff_t>(r) * kScreenCols;
    const bool whole = !drawnValid || rowUnknown[static_cast<std::size_t>(r)];
    rowUnknown[static_cast<std::size_t>(r)] = false;
    // Rows only shift sideways together: a few changed rows are changes, not a scroll.
    if (!whole && count >= kMinScrolledRows) shiftRowSideways(r, now, was);
    renderRow(r, now, was, whole);
  }
  drawnValid = true;
  const Cursor& cur = video.cursor();
  const bool shapeChanged = !drawnCursorValid || cur.shape != drawnCursor.shape;
  if (cur.visible) {
    curs_set(cur.shape == CursorShape::Block ? 2 : 1);
    move(cur.row - 1, cur.col - 1);
  } else {
    curs_set(0);
  }
  wnoutrefresh(stdscr);
  doupdate();
  if (shapeChanged && cur.visible) sendShape(cur.shape);
  drawnCursor = cur;
  drawnCursorValid = true;
}

}  // namespace platform
