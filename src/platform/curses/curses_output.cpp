// What the curses terminal draws: PC cells as glyphs in DOS colours or the monochrome
// rendering, the cursor and its shape, the too-small notice, and the graphics screen.
#include <algorithm>

#include "platform/attribute_style.h"
#include "platform/cp437.h"
#include "platform/curses/curses_state.h"

namespace platform {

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

void CursesTerminal::State::render(int row, int col, Cell cell) {
  char32_t glyph = opt.asciiGlyphs ? static_cast<char32_t>(cp437ToAscii(cell.ch))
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
    if (st.invisible) glyph = U' ';  // a blank, not A_INVIS, which many terminals lack
  }
  wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(row - 1, col - 1, &cc);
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
  const auto& cells = video.cells();
  for (int r = 1; r <= kScreenRows; ++r) {
    for (int c = 1; c <= kScreenCols; ++c) {
      const std::size_t i = static_cast<std::size_t>((r - 1) * kScreenCols + (c - 1));
      if (drawnValid && drawn[i] == cells[i]) continue;
      render(r, c, cells[i]);
      drawn[i] = cells[i];
    }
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
