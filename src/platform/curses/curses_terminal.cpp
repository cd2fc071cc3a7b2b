// The ncursesw backend: output through curses, input as raw bytes through the key decoder.
#include "platform/curses/curses_terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <ncursesw/curses.h>

#include "platform/attribute_style.h"
#include "platform/canvas_view.h"
#include "platform/cp437.h"
#include "platform/curses/terminal_guard.h"
#include "platform/error_trap.h"
#include "platform/key_decoder.h"

namespace platform {

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kTicksPerSecond = 18.2;
// A chime of three short tones should ring the bell once, not three times.
constexpr auto kBellGap = std::chrono::milliseconds(300);

std::int64_t nowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             SteadyClock::now().time_since_epoch())
      .count();
}

std::string capability(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return {};
  return s;
}

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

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
  std::array<Cell, kScreenRows * kScreenCols> drawn{};
  bool drawnValid = false;
  Cursor drawnCursor{};
  bool drawnCursorValid = false;
  bool tooSmall = false;

  std::string shapeUnderline, shapeBlock, shapeReset;
  std::string restoreBytes;  // what the signal guard sends to give the tty back
  KeyDecoder decoder;
  std::string pendingBytes, lastKeyBytes;
  std::optional<CanvasView> canvasView;     // chosen at the first graphics screen
  std::vector<std::uint8_t> shownCanvas;    // the canvas bits on the terminal now, if any
  std::optional<Canvas> lastCanvas;         // the graphics screen while it is on
  SteadyClock::time_point lastBell{};

  explicit State(Options o) : opt(std::move(o)), decoder(opt.escDelayMs) {}

  int pairFor(int fg, int bg) const {
    const int index = sixteen ? bg * 16 + fg : bg * 8 + (fg & 7);
    // Pair 0 is the terminal's default pair, set to grey on black; black on black takes its
    // number instead.
    return index == 0 ? 7 : index == 7 ? 0 : index;
  }

  void setUpColours() {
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

  void render(int row, int col, Cell cell) {
    const char32_t glyph = opt.asciiGlyphs ? static_cast<char32_t>(cp437ToAscii(cell.ch))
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
      if (st.invisible) attrs |= A_INVIS;
    }
    wchar_t text[2] = {static_cast<wchar_t>(glyph), L'\0'};
    cchar_t cc;
    setcchar(&cc, text, attrs, pair, nullptr);
    mvadd_wch(row - 1, col - 1, &cc);
  }

  void showNotice() {
    erase();
    const std::string notice = "Please make the terminal at least 80 x 25 (it is " +
                               std::to_string(COLS) + " x " + std::to_string(LINES) + ")";
    mvaddnstr(0, 0, notice.c_str(), COLS);
    curs_set(0);
    refresh();
    drawnValid = false;
    drawnCursorValid = false;
  }

  void sendShape(CursorShape shape) {
    const std::string& seq = shape == CursorShape::Block ? shapeBlock : shapeUnderline;
    if (!seq.empty()) {
      std::fputs(seq.c_str(), out);
      std::fflush(out);
    }
  }

  void draw(const Video& video) {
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

  void checkEvents() {
    if (const int sig = pendingEndSignal()) throw ProgramEnd{128 + sig};
    if (takeResizeFlag()) {
      winsize ws{};
      if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
        resizeterm(ws.ws_row, ws.ws_col);
      }
      clearok(curscr, TRUE);
      drawnValid = false;
      drawnCursorValid = false;
      if (lastCanvas) {
        shownCanvas.clear();
        if (LINES < kScreenRows || COLS < kScreenCols) {
          showNotice();
        } else {
          drawCanvas(*lastCanvas);
        }
      } else if (lastValid) {
        draw(last);
      }
    }
  }

  // Reads what is waiting (or waits up to timeoutMs, -1 = no limit) and feeds the decoder.
  void readInput(int timeoutMs) {
    pollfd p{opt.inFd, POLLIN, 0};
    const int n = ::poll(&p, 1, timeoutMs);
    if (n < 0) {
      if (errno == EINTR) return;
      throw ProgramEnd{1};
    }
    const std::int64_t t = nowMs();
    if (n == 0) {
      decoder.tick(t);
      return;
    }
    unsigned char buf[256];
    const ssize_t got = ::read(opt.inFd, buf, sizeof buf);
    if (got < 0) {
      if (errno == EINTR || errno == EAGAIN) return;
      throw ProgramEnd{1};
    }
    if (got == 0) throw ProgramEnd{1};  // the terminal went away
    if (linuxConsole) {
      char arg = 6;  // TIOCLINUX subcode: shift state
      if (ioctl(opt.inFd, TIOCLINUX, &arg) == 0) decoder.setLiveModifiers(static_cast<unsigned char>(arg));
    }
    for (ssize_t i = 0; i < got; ++i) {
      pendingBytes += static_cast<char>(buf[i]);
      if (pendingBytes.size() > 64) pendingBytes.erase(0, pendingBytes.size() - 64);
      decoder.feed(buf[i], t);
    }
  }

  // Takes the terminal back after restore(): the other program could not be started and the
  // program goes on with its message.
  void resume() {
    restored = false;
    reset_prog_mode();
    applyInputModes();
    clearok(curscr, TRUE);
    drawnValid = false;
    drawnCursorValid = false;
    if (opt.installSignalHandlers && haveOriginal) {
      armTerminalGuard(opt.inFd, original, restoreBytes, true);
    }
  }

  // Ctrl-S and Ctrl-Q are keys here, not flow control.
  void applyInputModes() {
    termios t{};
    if (haveOriginal && tcgetattr(opt.inFd, &t) == 0) {
      t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
      tcsetattr(opt.inFd, TCSANOW, &t);
    }
  }

  // Asks the terminal for its primary device attributes; a list with 4 means sixel graphics.
  // Key bytes that arrive meanwhile go to the decoder as usual.
  bool askForSixel() {
    std::fputs(std::string(kDeviceAttributesQuery).c_str(), out);
    std::fflush(out);
    std::string got;
    const std::int64_t deadline = nowMs() + 300;
    for (std::int64_t t = nowMs(); t < deadline; t = nowMs()) {
      pollfd p{opt.inFd, POLLIN, 0};
      if (::poll(&p, 1, static_cast<int>(deadline - t)) <= 0) break;
      unsigned char buf[128];
      const ssize_t n = ::read(opt.inFd, buf, sizeof buf);
      if (n <= 0) break;
      got.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
      if (const auto answer = findDeviceAttributes(got)) {
        const std::string rest = got.substr(0, answer->begin) + got.substr(answer->end);
        for (unsigned char b : rest) decoder.feed(b, nowMs());
        return answer->sixel;
      }
      if (got.size() > 256) break;
    }
    for (unsigned char b : got) decoder.feed(b, nowMs());
    return false;
  }

  void drawCanvas(const Canvas& canvas) {
    if (!canvasView) {
      const bool ask = opt.graphics.empty();
      canvasView = chooseCanvasView(opt.graphics, ask && askForSixel());
    }
    if (canvas.bits() == shownCanvas) return;
    shownCanvas = canvas.bits();
    drawnValid = false;  // the text cells are drawn again when the text screen comes back
    drawnCursorValid = false;
    erase();
    curs_set(0);
    if (*canvasView == CanvasView::Sixel) {
      refresh();
      std::fputs("\x1b[H", out);
      const std::string image = sixelImage(canvas, displayRowRepeat(canvas));
      std::fwrite(image.data(), 1, image.size(), out);
      std::fflush(out);
      return;
    }
    const std::vector<ViewCell> cells = canvasCells(canvas, *canvasView);
    for (int r = 0; r < kScreenRows; ++r) {
      for (int c = 0; c < kScreenCols; ++c) {
        const std::size_t i = static_cast<std::size_t>(r * kScreenCols + c);
        if (i >= cells.size()) break;
        wchar_t text[2] = {static_cast<wchar_t>(cells[i].glyph), L'\0'};
        cchar_t cc;
        setcchar(&cc, text, cells[i].inverse ? A_REVERSE : A_NORMAL, 0, nullptr);
        mvadd_wch(r, c, &cc);
      }
    }
    refresh();
  }

  std::optional<Key> take() {
    auto key = decoder.next();
    if (key) {
      lastKeyBytes = pendingBytes;
      pendingBytes.clear();
    }
    return key;
  }
};

CursesTerminal::Options CursesTerminal::optionsFromEnvironment() {
  Options o;
  if (const char* nc = std::getenv("NO_COLOR"); nc != nullptr && nc[0] != '\0') o.monochrome = true;
  if (const char* g = std::getenv("ZOR_GLYPHS"); g != nullptr && std::strcmp(g, "ascii") == 0) {
    o.asciiGlyphs = true;
  }
  if (const char* g = std::getenv("ZOR_GRAPHICS")) o.graphics = g;
  if (const char* d = std::getenv("ESCDELAY")) {
    char* end = nullptr;
    const long v = std::strtol(d, &end, 10);
    if (end != d && v >= 0 && v <= 2000) o.escDelayMs = static_cast<int>(v);
  }
  return o;
}

CursesTerminal::CursesTerminal(Options options) : s_(std::make_unique<State>(std::move(options))) {
  State& s = *s_;
  std::setlocale(LC_ALL, "");
  const char* codeset = nl_langinfo(CODESET);
  if (codeset == nullptr || std::strcmp(codeset, "UTF-8") != 0) s.opt.asciiGlyphs = true;
  s.out = s.opt.out != nullptr ? s.opt.out : stdout;
  s.outFd = fileno(s.out);
  s.in = fdopen(dup(s.opt.inFd), "r");
  if (s.in == nullptr) throw std::runtime_error("cannot open the terminal input");
  if (tcgetattr(s.opt.inFd, &s.original) == 0) s.haveOriginal = true;
  const std::string term = s.opt.termName.empty()
                               ? (std::getenv("TERM") != nullptr ? std::getenv("TERM") : "")
                               : s.opt.termName;
  s.screen = newterm(term.empty() ? nullptr : term.c_str(), s.out, s.in);
  if (s.screen == nullptr) {
    std::fclose(s.in);
    throw std::runtime_error("unknown terminal type \"" + term + "\"");
  }
  set_term(s.screen);
  s.linuxConsole = startsWith(term, "linux");
  cbreak();
  noecho();
  nonl();
  intrflush(stdscr, FALSE);
  keypad(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  leaveok(stdscr, FALSE);
  s.applyInputModes();
  s.setUpColours();

  // Cursor shape: the terminal's own capability, else the common DECSCUSR sequence where the
  // terminal family is known to take it.
  if (!capability("Ss").empty() || startsWith(term, "xterm") || startsWith(term, "tmux") ||
      startsWith(term, "screen") || startsWith(term, "rxvt") || startsWith(term, "foot") ||
      startsWith(term, "alacritty") || startsWith(term, "kitty") || startsWith(term, "vte")) {
    s.shapeUnderline = "\x1b[4 q";
    s.shapeBlock = "\x1b[2 q";
    s.shapeReset = capability("Se").empty() ? std::string("\x1b[0 q") : capability("Se");
  }
  // Extra key sequences from terminfo: what the generic grammar does not know.
  struct Cap {
    const char* name;
    Key key;
  };
  static const Cap kCaps[] = {
      {"khome", Key::extended(scan::kHome)}, {"kend", Key::extended(scan::kEnd)},
      {"kpp", Key::extended(scan::kPgUp)},   {"knp", Key::extended(scan::kPgDn)},
      {"kich1", Key::extended(scan::kIns)},  {"kdch1", Key::extended(scan::kDel)},
      {"kcuu1", Key::extended(scan::kUp)},   {"kcud1", Key::extended(scan::kDown)},
      {"kcub1", Key::extended(scan::kLeft)}, {"kcuf1", Key::extended(scan::kRight)},
      {"kLFT5", Key::extended(scan::kCtrlLeft)}, {"kRIT5", Key::extended(scan::kCtrlRight)},
      {"kHOM5", Key::extended(scan::kCtrlHome)}, {"kEND5", Key::extended(scan::kCtrlEnd)},
  };
  for (const Cap& cap : kCaps) {
    const std::string seq = capability(cap.name);
    if (seq.size() > 1 && seq[0] == '\x1b') s.decoder.addSequence(seq, cap.key);
  }
  for (int f = 1; f <= 10; ++f) {
    const auto add = [&](int capNumber, std::uint8_t firstScan) {
      const std::string name = "kf" + std::to_string(capNumber);
      const std::string seq = capability(name.c_str());
      if (seq.size() > 1 && seq[0] == '\x1b') {
        s.decoder.addSequence(seq, Key::extended(static_cast<std::uint8_t>(firstScan + f - 1)));
      }
    };
    add(f, scan::kF1);
    if (!s.linuxConsole) {
      add(f + 12, scan::kShiftF1);  // the xterm family numbers Shift-F1 as F13 ...
      add(f + 24, scan::kCtrlF1);   // ... Ctrl-F1 as F25 ...
      add(f + 48, scan::kAltF1);    // ... and Alt-F1 as F49
    }
  }

  s.restoreBytes = s.shapeReset + capability("sgr0") + capability("cnorm") + capability("rmcup");
  if (s.opt.installSignalHandlers && s.haveOriginal) {
    armTerminalGuard(s.opt.inFd, s.original, s.restoreBytes, true);
  }
}

CursesTerminal::~CursesTerminal() {
  restore();
  if (s_->screen != nullptr) delscreen(s_->screen);
  if (s_->in != nullptr) std::fclose(s_->in);
}

void CursesTerminal::presentCanvas(const Canvas& canvas) {
  State& s = *s_;
  if (s.restored) s.resume();
  s.lastCanvas = canvas;
  s.checkEvents();
  if (LINES < kScreenRows || COLS < kScreenCols) {
    s.showNotice();
    s.shownCanvas.clear();
    return;
  }
  s.drawCanvas(canvas);
}

void CursesTerminal::present(const Video& video) {
  State& s = *s_;
  if (s.restored) s.resume();
  s.checkEvents();
  s.lastCanvas.reset();
  if (!s.shownCanvas.empty()) {
    s.shownCanvas.clear();
    clearok(curscr, TRUE);
  }
  s.last = video;
  s.lastValid = true;
  s.draw(video);
}

Key CursesTerminal::readKey() {
  State& s = *s_;
  for (;;) {
    s.checkEvents();
    if (auto key = s.take()) {
      if (!s.tooSmall) return *key;
      continue;  // keys typed at the notice do nothing
    }
    s.readInput(s.decoder.waiting() ? s.decoder.escDelayMs() + 1 : -1);
  }
}

std::optional<Key> CursesTerminal::pollKey() {
  State& s = *s_;
  s.checkEvents();
  if (auto key = s.take()) return key;
  s.readInput(0);
  return s.take();
}

void CursesTerminal::tone(int, double ticks) {
  beep();
  sleepTicks(ticks);
}

void CursesTerminal::beep() {
  State& s = *s_;
  const auto now = SteadyClock::now();
  if (now - s.lastBell < kBellGap) return;
  s.lastBell = now;
  ::beep();
}

void CursesTerminal::sleepTicks(double ticks) {
  if (ticks <= 0) return;
  const auto until = SteadyClock::now() +
                     std::chrono::microseconds(static_cast<long long>(ticks / kTicksPerSecond * 1e6));
  while (SteadyClock::now() < until) {
    s_->checkEvents();
    std::this_thread::sleep_for(std::min<SteadyClock::duration>(until - SteadyClock::now(),
                                                                std::chrono::milliseconds(20)));
  }
}

void CursesTerminal::restore() {
  State& s = *s_;
  if (s.restored) return;
  s.restored = true;
  if (!s.shapeReset.empty()) {
    std::fputs(s.shapeReset.c_str(), s.out);
  }
  curs_set(1);
  endwin();
  std::fflush(s.out);
  if (s.haveOriginal) tcsetattr(s.opt.inFd, TCSANOW, &s.original);
  disarmTerminalGuard();
}

bool CursesTerminal::hasColour() const { return s_->colour; }

const std::string& CursesTerminal::lastKeyBytes() const { return s_->lastKeyBytes; }

}  // namespace platform
