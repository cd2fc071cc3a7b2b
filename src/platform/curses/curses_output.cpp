// What the curses terminal draws: the text screen (through the screen writer, or by curses
// where the writer cannot), the too-small notice, and the graphics screen.

#include "platform/curses/curses_state.h"

namespace platform {

void CursesTerminal::State::setUpColours() {
  if (opt.monochrome || !has_colors()) return;
  start_color();
  sixteen = COLORS >= 16 && COLOR_PAIRS >= 128;
  if (!sixteen && (COLORS < 8 || COLOR_PAIRS < 64)) return;
  assume_default_colors(7, 0);
  const int fgCount = sixteen ? 16 : 8;
  for (int bg = 0; bg < 8; ++bg) {
    for (int fg = 0; fg < fgCount; ++fg) {
      const int pair = cursesPairFor(sixteen, fg, bg);
      if (pair != 0) init_pair(static_cast<short>(pair), static_cast<short>(fg), static_cast<short>(bg));
    }
  }
  colour = true;
}

void CursesTerminal::State::setUpWriter() {
  codes = std::make_unique<CursesCodes>(colour, sixteen, opt.asciiGlyphs, shapeUnderline, shapeBlock);
  if (codes->usable() && !linuxConsole) {
    writer = std::make_unique<ScreenWriter>(codes->traits(LINES, COLS));
  }
}

void CursesTerminal::State::cursesTakesOver() {
  if (!writer || cursesDrew) return;
  handBackToCurses(codes->normalRendition());
  cursesDrew = true;
}

// Curses moves the cursor from where it last left it, so the cursor goes back there.
void CursesTerminal::State::handBackToCurses(const std::string& rendition) {
  int row = 0, col = 0;
  getyx(curscr, row, col);
  std::string text;
  if (writer) writer->wholeRegion(*codes, text);  // curses draws on the whole terminal
  text += rendition + codes->moveTo(row, col);
  std::fwrite(text.data(), 1, text.size(), out);
  std::fflush(out);
  curs_set(1);  // curses believes what it was last told; make it one it will change
  clearok(curscr, TRUE);
}

void CursesTerminal::State::handToWriter() {
  werase(stdscr);
  clearok(curscr, TRUE);
  wnoutrefresh(stdscr);
  doupdate();
  writer->resize(LINES, COLS);
  // Curses clears in its normal colours, those of attribute 7, where a clear takes the
  // current colours (or there are none).
  if (codes->clearKeepsColours()) writer->cleared(Cell{' ', 0x07});
  cursesDrew = false;
}

void CursesTerminal::State::drawWithWriter(const Video& video) {
  if (cursesDrew) handToWriter();
  sendBuffer.clear();
  writer->update(video.cells(), video.cursor(), *codes, sendBuffer);
  if (sendBuffer.empty()) return;
  std::fwrite(sendBuffer.data(), 1, sendBuffer.size(), out);
  std::fflush(out);
}

void CursesTerminal::State::showNotice() {
  cursesTakesOver();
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
  if (writer) {
    drawWithWriter(video);
  } else {
    drawThroughCurses(video);
  }
}

const CanvasViewChoice& CursesTerminal::State::viewChoice() {
  if (!canvasView) {
    // A terminal that let the start's question go unanswered is not asked again: it would
    // only cost the user another wait.
    std::optional<bool> sixel = sixelAtStart;
    if (!opt.askMetaMode && canvasViewAsksTerminal(opt.graphics)) sixel = askForSixel();
    canvasView = chooseCanvasView(opt.graphics, sixel);
  }
  return *canvasView;
}

void CursesTerminal::State::drawCanvas(const Canvas& canvas) {
  viewChoice();
  if (canvas.bits() == shownCanvas) return;
  shownCanvas = canvas.bits();
  cursesTakesOver();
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
