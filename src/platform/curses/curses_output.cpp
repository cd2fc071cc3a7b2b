// What the curses terminal draws: PC cells as glyphs in DOS colours or the monochrome
// rendering, the cursor and its shape, the too-small notice, and the graphics screen.
#include <algorithm>
#include <cstring>

#include "platform/attribute_style.h"
#include "platform/cp437.h"
#include "platform/curses/curses_state.h"

#include <ncursesw/term.h>

namespace platform {

namespace {
// Where tputs and vid_puts hand the bytes of the terminal's own moves.
std::string* capSink = nullptr;
void capSinkFor(std::string& s) { capSink = &s; }
int toCapSink(int c) {
  capSink->push_back(static_cast<char>(c));
  return c;
}
}  // namespace

int CursesTerminal::State::pairFor(int fg, int bg) const {
  const int index = sixteen ? bg * 16 + fg : bg * 8 + (fg & 7);
  // Pair 0 is the terminal's default pair, set to grey on black; black on black takes its
  // number instead.
  return index == 0 ? 7 : index == 7 ? 0 : index;
}

void CursesTerminal::State::setUpColours() {
  if (opt.monochrome || !has_colors()) return;
  start_color();
  sixteen = COLORS >= 16 && COLOR_PAIRS >= 128;
  if (!sixteen && (COLORS < 8 || COLOR_PAIRS < 64)) return;
  assume_default_colors(7, 0);
  const int fgCount = sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgCount; ++fg) {
      const int pair = pairFor(fg, bg);
      if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  colour = true;
}

const cchar_t& CursesTerminal::State::glyph(Cell cell) {
  std::unique_ptr<GlyphTable>& table = glyphs[cell.attr];
  if (!table) table = std::make_unique<GlyphTable>();
  cchar_t& cc = table->cells[cell.ch];
  if (table->made[cell.ch]) return cc;
  char32_t g = opt.asciiGlyphs ? static_cast<char32_t>(cp437ToAscii(cell.ch))
                                     : cp437ToUnicode(cell.ch);
  attr_t attrs = A_NORMAL;
  short pair = 0;
  if (colour) {
    const AttributeStyle st = colourStyle(cell.attr);
    pair = static_cast<short>(pairFor(st.fg, st.bg));
    if (st.bold && !sixteen) attrs |= A_BOLD;
    if (st.blink) attrs |= A_BLINK;
  } else {
    const AttributeStyle st = monochromeStyle(cell.attr);
    if (st.bold) attrs |= A_BOLD;
    if (st.reverse) attrs |= A_REVERSE;
    if (st.underline) attrs |= A_UNDERLINE;
    if (st.blink) attrs |= A_BLINK;
    if (st.invisible) g = U' ';  // a blank, not A_INVIS, which many terminals lack
  }
  wchar_t text[2] = {static_cast<wchar_t>(g), L'\0'};
  setcchar(&cc, text, attrs, pair, nullptr);
  table->made[cell.ch] = true;
  table->attrs = attrs;
  table->pair = pair;
  std::array<char, 4>& u = table->text[cell.ch];
  const auto byte = [](char32_t v) { return static_cast<char>(static_cast<unsigned char>(v)); };
  if (g < 0x80) {
    u[0] = byte(g);
    table->textLength[cell.ch] = 1;
  } else if (g < 0x800) {
    u[0] = byte(0xC0 | (g >> 6));
    u[1] = byte(0x80 | (g & 0x3F));
    table->textLength[cell.ch] = 2;
  } else {
    u[0] = byte(0xE0 | (g >> 12));
    u[1] = byte(0x80 | ((g >> 6) & 0x3F));
    u[2] = byte(0x80 | (g & 0x3F));
    table->textLength[cell.ch] = 3;
  }
  return cc;
}

namespace {

using Cells = std::array<Cell, kScreenRows * kScreenCols>;
static_assert(sizeof(Cell) == 2, "rows are compared as bytes");

// Unchanged cells shorter than this between two changed ones go to curses with them: one
// call instead of two, and curses sends nothing for a cell the terminal already shows.
constexpr int kJoinGap = 4;
// A block of rows that moved is scrolled by the terminal only from this many rows on.
constexpr int kMinScrolledRows = 3;
// Sideways shifts looked for: the view moves by one column, or five with Ctrl.
constexpr int kMaxSideShift = 8;

bool sameCells(const Cell* a, const Cell* b, int n) {
  return std::memcmp(a, b, sizeof(Cell) * static_cast<std::size_t>(n)) == 0;
}

// A cell that differs from the one given, so that it is drawn.
Cell unlike(Cell c) { return Cell{static_cast<std::uint8_t>(c.ch ^ 1), c.attr}; }

const Cell* rowOf(const Cells& cells, int row) {
  return cells.data() + static_cast<std::ptrdiff_t>(row) * kScreenCols;
}

}  // namespace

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

// A block of rows that now stands some rows higher or lower (the view scrolled) is moved
// inside curses as well, so that curses lets the terminal scroll it and only the rows that
// came in are drawn. changed lists the rows that differ (count of them). True when it moved
// a block.
bool CursesTerminal::State::scrollShiftedBlock(const Cells& cells,
                                               const std::array<int, kScreenRows>& changed,
                                               int count) {
  if (count < kMinScrolledRows) return false;
  int bestFrom = 0, bestLength = 0, bestShift = 0;
  // The first changed rows are the candidates for the block's first row: a scroll down
  // brings in its new row above the block.
  for (int t = 0; t < std::min(count, 3) && bestLength < kMinScrolledRows; ++t) {
    const int r = changed[t];
    for (int d = 1; d < kScreenRows; ++d) {
      for (const int k : {d, -d}) {
        if (r + k < 0 || r + k >= kScreenRows) continue;
        int length = 0;
        while (r + length < kScreenRows && r + length + k >= 0 && r + length + k < kScreenRows &&
               sameCells(rowOf(cells, r + length), rowOf(drawn, r + length + k), kScreenCols)) {
          ++length;
        }
        if (length > bestLength) {
          bestFrom = r;
          bestLength = length;
          bestShift = k;
        }
      }
    }
  }
  if (bestLength < kMinScrolledRows) return false;
  // Rows bestFrom.. now hold what rows bestFrom + bestShift.. held.
  std::optional<Cell> cameIn;  // what the rows that came in show, when known
  const int top = std::min(bestFrom, bestFrom + bestShift);
  const int bottom = std::max(bestFrom, bestFrom + bestShift) + bestLength - 1;
  if (caps.vertical && canMoveRows(top, bottom)) {
    // The terminal scrolls the region itself; curses is told what it now shows.
    const int n = std::abs(bestShift);
    const int firstIn = bestShift > 0 ? bottom - n + 1 : top;
    // A terminal that fills new lines with the current background brings them in as blanks
    // of the rows' own colour, and curses sends only what is not blank.
    const cchar_t* blank = nullptr;
    if (caps.backColourErase) {
      const Cell incoming = rowOf(cells, firstIn)[kScreenCols - 1];
      if (incoming.ch == ' ') {
        blank = &glyph(incoming);
        cameIn = incoming;
        attr_t attrs = A_NORMAL;
        short pair = 0;
        wchar_t text[CCHARW_MAX + 1];
        getcchar(blank, text, &attrs, &pair, nullptr);
        capSinkFor(moves);
        vid_puts(attrs, pair, nullptr, toCapSink);
      }
    }
    addCap(cachedCap(caps.csr, top, bottom));
    addCap(cachedCap(caps.cup, bestShift > 0 ? bottom : top, 0));
    const std::string& many = bestShift > 0 ? caps.indn : caps.rin;
    const std::string& one = bestShift > 0 ? caps.ind : caps.ri;
    if (one.empty() || (n > 1 && !many.empty())) {
      addCap(cachedCap(many, n, 0));
    } else {
      for (int i = 0; i < n; ++i) addCap(one.c_str());
    }
    addCap(cachedCap(caps.csr, 0, LINES - 1));
    for (WINDOW* w : {curscr, newscr, stdscr}) {
      wsetscrreg(w, top, bottom);
      scrollok(w, TRUE);
      wscrl(w, bestShift);
      scrollok(w, FALSE);
      wsetscrreg(w, 0, LINES - 1);
      if (w == curscr && blank != nullptr) {
        for (int r = firstIn; r < firstIn + n; ++r) mvwhline_set(curscr, r, 0, blank, COLS);
      }
      wtouchln(w, top, bottom - top + 1, 0);
    }
  } else {
    setscrreg(top, bottom);
    scrollok(stdscr, TRUE);
    wscrl(stdscr, bestShift);
    scrollok(stdscr, FALSE);
    setscrreg(0, LINES - 1);
  }
  const auto rowBytes = sizeof(Cell) * kScreenCols;
  Cell* d = drawn.data();
  if (bestShift > 0) {
    std::memmove(d + top * kScreenCols, d + (top + bestShift) * kScreenCols,
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 - bestShift));
    for (int r = bottom - bestShift + 1; r <= bottom; ++r) {
      rowUnknown[static_cast<std::size_t>(r)] = true;
    }
  } else {
    std::memmove(d + (top - bestShift) * kScreenCols, d + top * kScreenCols,
                 rowBytes * static_cast<std::size_t>(bottom - top + 1 + bestShift));
    for (int r = top; r < top - bestShift; ++r) rowUnknown[static_cast<std::size_t>(r)] = true;
  }
  if (cameIn) {
    const int n = std::abs(bestShift);
    const int firstIn = bestShift > 0 ? bottom - n + 1 : top;
    for (int r = firstIn; r < firstIn + n; ++r) {
      std::fill_n(d + r * kScreenCols, kScreenCols, *cameIn);
      rowUnknown[static_cast<std::size_t>(r)] = false;
    }
  }
  return true;
}

// A row whose cells moved left or right (the view scrolled sideways) is shifted inside
// curses, which then lets the terminal delete or insert the characters; only the cells that
// came in are drawn.
void CursesTerminal::State::shiftRowSideways(int row, const Cell* now, Cell* was) {
  int first = 0, to = kScreenCols - 1;
  while (first < kScreenCols && now[first] == was[first]) ++first;
  while (to > first && now[to] == was[to]) --to;
  if (to - first < kScreenCols / 2) return;  // a change, not a shift
  for (int k = 1; k <= kMaxSideShift; ++k) {
    const int kept = kScreenCols - k;
    if (sameCells(now, was + k, kept)) {  // moved left
      wmove(stdscr, row, 0);
      for (int i = 0; i < k; ++i) wdelch(stdscr);
      std::memmove(was, was + k, sizeof(Cell) * static_cast<std::size_t>(kept));
      // The cells that came in from the right are blanks in curses; make them differ.
      for (int c = kept; c < kScreenCols; ++c) was[c] = unlike(now[c]);
      return;
    }
    if (sameCells(now + k, was, kept)) {  // moved right
      wmove(stdscr, row, 0);
      for (int i = 0; i < k; ++i) winsch(stdscr, ' ');
      // What was pushed beyond the view's last column is blanked again on a wider terminal.
      for (int c = kScreenCols; c < kScreenCols + k && c < COLS; ++c) mvwaddch(stdscr, row, c, ' ');
      std::memmove(was + k, was, sizeof(Cell) * static_cast<std::size_t>(kept));
      for (int c = 0; c < k; ++c) was[c] = unlike(now[c]);
      return;
    }
  }
}

const std::string& CursesTerminal::State::cupFor(int row, int col) {
  std::string& s = cupText[static_cast<std::size_t>(row * kScreenCols + col)];
  if (s.empty()) {
    capSinkFor(s);
    tputs(tiparm(caps.cup.c_str(), row, col), 1, toCapSink);
  }
  return s;
}

// The terminal is set to draw in an attribute. The change from one attribute to another is
// asked of curses once and kept; curses is told where the terminal stands only when it has
// to make a new one, and at the end of our rows.
void CursesTerminal::State::sendAttr(std::uint8_t attr) {
  if (termAttr == attr) return;
  const auto key = static_cast<std::uint16_t>((termAttr & 0xFF) << 8 | attr);
  if (termAttr >= 0) {
    const auto it = sgrText.find(key);
    if (it != sgrText.end()) {
      moves += it->second;
      termAttr = attr;
      cursesAttrInStep = false;
      return;
    }
  }
  std::string discard;
  if (!cursesAttrInStep) {
    const GlyphTable& from = *glyphs[static_cast<std::size_t>(termAttr)];
    capSinkFor(discard);
    vid_puts(from.attrs, from.pair, nullptr, toCapSink);
  }
  glyph(Cell{' ', attr});
  const GlyphTable& to = *glyphs[attr];
  std::string change;
  capSinkFor(change);
  vid_puts(to.attrs, to.pair, nullptr, toCapSink);
  moves += change;
  if (termAttr >= 0) sgrText.emplace(key, std::move(change));
  termAttr = attr;
  cursesAttrInStep = true;
}

void CursesTerminal::State::endOwnRows() {
  if (cursesAttrInStep || termAttr < 0) return;
  const GlyphTable& now = *glyphs[static_cast<std::size_t>(termAttr)];
  std::string discard;
  capSinkFor(discard);
  vid_puts(now.attrs, now.pair, nullptr, toCapSink);
  cursesAttrInStep = true;
}

// Rows are 0-based. Writes the cells of a row that differ from what the terminal shows, and
// puts the row into curses' three pictures with nothing left to send. False, with nothing
// done, when curses has to write the row: the terminal's last cell (which may scroll it) or
// a row curses has not finished with or still has to move.
bool CursesTerminal::State::writeRow(int row, const Cell* now, Cell* was, bool whole) {
  const bool lastRow = row == LINES - 1;
  if (lastRow && (whole || now[kScreenCols - 1] != was[kScreenCols - 1])) return false;
  // A row curses has yet to change itself (a scroll it was left to do) stays its own.
  if (is_linetouched(curscr, row) || is_linetouched(newscr, row) || is_linetouched(stdscr, row)) {
    return false;
  }
  const bool exact = COLS == kScreenCols;  // nothing of ours lies beyond the view's columns
  int first = kScreenCols, lastCol = -1;
  if (!whole && !lastRow && exact) {
    int a = 0, b = kScreenCols - 1;
    while (a < kScreenCols && now[a] == was[a]) ++a;
    while (b > a && now[b] == was[b]) --b;
    for (int k = 1; b - a >= kScreenCols / 2 && k <= kMaxSideShift; ++k) {
      const int kept = kScreenCols - k;
      const bool left = sameCells(now, was + k, kept);
      if (!left && !sameCells(now + k, was, kept)) continue;
      std::string& text = (left ? dchText : ichText)[static_cast<std::size_t>(k)];
      const std::string& many = left ? caps.dch : caps.ich;
      const std::string& one = left ? caps.dch1 : caps.ich1;
      if (text.empty()) {
        capSinkFor(text);
        if (!many.empty()) {
          tputs(tiparm(many.c_str(), k), 1, toCapSink);
        } else if (!one.empty()) {
          for (int i = 0; i < k; ++i) tputs(one.c_str(), 1, toCapSink);
        }
      }
      if (text.empty()) break;
      moves += cupFor(row, 0);
      moves += text;
      first = 0;
      lastCol = kScreenCols - 1;
      if (left) {
        std::memmove(was, was + k, sizeof(Cell) * static_cast<std::size_t>(kept));
        for (int c = kept; c < kScreenCols; ++c) was[c] = unlike(now[c]);
      } else {
        std::memmove(was + k, was, sizeof(Cell) * static_cast<std::size_t>(kept));
        for (int c = 0; c < k; ++c) was[c] = unlike(now[c]);
      }
      break;
    }
  }
  // Blanks of one attribute that end the row are cleared to its end, where the terminal
  // clears in the current colour.
  int tail = kScreenCols;
  if (exact && colour && caps.backColourErase && !caps.el.empty() &&
      now[kScreenCols - 1].ch == ' ') {
    while (tail > 0 && now[tail - 1] == now[kScreenCols - 1]) --tail;
    int differing = 0;
    for (int c = tail; c < kScreenCols; ++c) differing += whole || now[c] != was[c] ? 1 : 0;
    if (differing < 5) tail = kScreenCols;
  }
  int c = 0;
  while (c < tail) {
    if (!whole && now[c] == was[c]) {
      ++c;
      continue;
    }
    int lastChanged = c;
    for (int e = c + 1; e < tail && e - lastChanged <= kJoinGap; ++e) {
      if (whole || now[e] != was[e]) lastChanged = e;
    }
    moves += cupFor(row, c);
    for (int i = c; i <= lastChanged; ++i) {
      sendAttr(now[i].attr);
      const GlyphTable& t = *glyphs[now[i].attr];
      if (!t.made[now[i].ch]) glyph(now[i]);
      moves.append(t.text[now[i].ch].data(), t.textLength[now[i].ch]);
    }
    first = std::min(first, c);
    lastCol = std::max(lastCol, lastChanged);
    c = lastChanged + 1;
  }
  if (tail < kScreenCols) {
    moves += cupFor(row, tail);
    sendAttr(now[tail].attr);
    moves += caps.el;
    first = std::min(first, tail);
    lastCol = kScreenCols - 1;
  }
  if (lastCol >= first) {
    std::array<cchar_t, kScreenCols> run;
    for (int i = first; i <= lastCol; ++i) {
      const GlyphTable* t = glyphs[now[i].attr].get();
      run[static_cast<std::size_t>(i - first)] =
          t != nullptr && t->made[now[i].ch] ? t->cells[now[i].ch] : glyph(now[i]);
    }
    // Taken by curses once; its other two pictures are copied from it.
    mvwadd_wchnstr(stdscr, row, first, run.data(), lastCol - first + 1);
    for (WINDOW* w : {curscr, newscr}) {
      copywin(stdscr, w, row, first, row, first, row, lastCol, FALSE);
      wtouchln(w, row, 1, 0);
    }
    wtouchln(stdscr, row, 1, 0);
  }
  std::memcpy(was, now, sizeof(Cell) * kScreenCols);
  return true;
}

void CursesTerminal::State::loadMoveCaps() {
  MoveCaps& c = caps;
  c.csr = capability("csr");
  c.cup = capability("cup");
  c.ind = capability("ind");
  c.ri = capability("ri");
  c.indn = capability("indn");
  c.rin = capability("rin");
  c.el = capability("el");
  c.dch = capability("dch");
  c.dch1 = capability("dch1");
  c.ich = capability("ich");
  c.ich1 = capability("ich1");
  c.backColourErase = tigetflag("bce") > 0;
  // The console maps some glyphs itself; there curses writes every row.
  c.rows = !c.cup.empty() && !linuxConsole;
  cupText.assign(static_cast<std::size_t>(kScreenRows * kScreenCols), std::string());
  c.vertical = !c.csr.empty() && !c.cup.empty() && (!c.ind.empty() || !c.indn.empty()) &&
               (!c.ri.empty() || !c.rin.empty());
}

// Rows that curses still has to bring to the terminal (an update it left unfinished) are not
// moved behind its back.
bool CursesTerminal::State::canMoveRows(int top, int bottom) const {
  for (int r = top; r <= bottom; ++r) {
    if (is_linetouched(curscr, r) || is_linetouched(newscr, r)) return false;
  }
  return true;
}

void CursesTerminal::State::addCap(const char* s) {
  if (s == nullptr) return;
  capSinkFor(moves);
  tputs(s, 1, toCapSink);
}

// A parameterised capability as text, kept for the few parameters the view's scrolls use, so
// that a scroll does not format the same strings again.
const char* CursesTerminal::State::cachedCap(const std::string& cap, int a, int b) {
  for (CachedCap& c : capCache) {
    if (c.cap == &cap && c.a == a && c.b == b) return c.text.c_str();
  }
  CachedCap& c = capCache[capCacheNext];
  capCacheNext = (capCacheNext + 1) % capCache.size();
  c.cap = &cap;
  c.a = a;
  c.b = b;
  c.text = tiparm(cap.c_str(), a, b);
  return c.text.c_str();
}

// The terminal's own moves go out before curses' update, and the cursor is put back where
// curses believes it is.
void CursesTerminal::State::sendMoves() {
  if (moves.empty()) return;
  addCap(cachedCap(caps.cup, physicalRow, physicalCol));
  wmove(curscr, physicalRow, physicalCol);
  std::fwrite(moves.data(), 1, moves.size(), out);
  std::fflush(out);
  moves.clear();
}

void CursesTerminal::State::showNotice() {
  erase();
  const std::string notice = "Please make the terminal at least 80 x 25 (it is " +
                             std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
  mvaddnstr(0, 0, notice.c_str(), COLS);
  curs_set(0);
  refresh();
  drawnValid = false;
  drawnCursorValid = false;
}

void CursesTerminal::State::sendShape(CursorShape shape) {
  const std::string& seq = shape == CursorShape::Block ? shapeBlock : shapeUnderline;
  if (!seq.empty()) {
    std::fputs(seq.c_str(), out);
    std::fflush(out);
  }
}

void CursesTerminal::State::draw(const Video& video) {
  tooSmall = LINES < kScreenRows || COLS < kScreenCols;
  if (tooSmall) {
    showNotice();
    return;
  }
  const Cells& cells = video.cells();
  moves.clear();
  getyx(curscr, physicalRow, physicalCol);
  std::array<int, kScreenRows> changed{};
  int count = 0;
  auto findChanged = [&] {
    count = 0;
    for (int r = 0; r < kScreenRows; ++r) {
      if (!drawnValid || rowUnknown[static_cast<std::size_t>(r)] ||
          !sameCells(rowOf(cells, r), rowOf(drawn, r), kScreenCols)) {
        changed[static_cast<std::size_t>(count++)] = r;
      }
    }
  };
  findChanged();
  termAttr = -1;
  cursesAttrInStep = true;
  const bool scrolled = drawnValid && scrollShiftedBlock(cells, changed, count);
  if (scrolled) findChanged();
  // Many rows, or the rows a scroll brought in, are ours to write: curses would work out
  // each row's moves again.
  const bool ownRows = caps.rows && drawnValid && (scrolled || count >= kMinScrolledRows);
  for (int i = 0; i < count; ++i) {
    const int r = changed[static_cast<std::size_t>(i)];
    const Cell* now = rowOf(cells, r);
    Cell* was = drawn.data() + static_cast<std::ptrdiff_t>(r) * kScreenCols;
    const bool whole = !drawnValid || rowUnknown[static_cast<std::size_t>(r)];
    if (ownRows && writeRow(r, now, was, whole)) {
      rowUnknown[static_cast<std::size_t>(r)] = false;
      continue;
    }
    rowUnknown[static_cast<std::size_t>(r)] = false;
    // Rows only shift sideways together: a few changed rows are changes, not a scroll.
    if (!whole && count >= kMinScrolledRows) shiftRowSideways(r, now, was);
    renderRow(r, now, was, whole);
  }
  endOwnRows();
  drawnValid = true;
  const Cursor& cur = video.cursor();
  const bool shapeChanged = !drawnCursorValid || cur.shape != drawnCursor.shape;
  if (cur.visible) {
    curs_set(cur.shape == CursorShape::Block ? 2 : 1);
    move(cur.row - 1, cur.col - 1);
  } else {
    curs_set(0);
  }
  sendMoves();
  wnoutrefresh(stdscr);
  doupdate();
  if (shapeChanged && cur.visible) sendShape(cur.shape);
  drawnCursor = cur;
  drawnCursorValid = true;
}

void CursesTerminal::State::drawCanvas(const Canvas& canvas) {
  if (!canvasView) {
    const bool ask = canvasViewAsksTerminal(opt.graphics);
    canvasView = chooseCanvasView(opt.graphics, ask ? askForSixel() : std::nullopt);
  }
  if (canvas.bits() == shownCanvas) return;
  shownCanvas = canvas.bits();
  drawnValid = false;  // the text cells are drawn again when the text screen comes back
  drawnCursorValid = false;
  erase();
  curs_set(0);
  if (canvasView->view == CanvasView::Sixel) {
    refresh();
    std::fputs("\x1b[H", out);
    const std::string image = sixelImage(canvas, displayRowRepeat(canvas));
    std::fwrite(image.data(), 1, image.size(), out);
    std::fflush(out);
    return;
  }
  const std::vector<ViewCell> cells =
      withNote(canvasCells(canvas, canvasView->view), canvasView->note);
  for (int r = 0; r < kScreenRows; ++r) {
    for (int c = 0; c < kScreenCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(r * kScreenCols + c);
      if (i >= cells.size()) break;
      const char32_t glyph = opt.asciiGlyphs ? static_cast<char32_t>(asciiViewGlyph(cells[i].glyph))
                                             : cells[i].glyph;
      wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
      cchar_t cc;
      setcchar(&cc, text, cells[i].inverse ? A_REVERSE : A_NORMAL, 0, nullptr);
      mvadd_wch(r, c, &cc);
    }
  }
  refresh();
}

}  // namespace platform
