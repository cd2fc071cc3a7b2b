// The ncursesw backend: output through curses, input as raw bytes through the key decoder.
#include "platform/curses/curses_terminal.h"

#include <langinfo.h>
#include <strings.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <utility>

#include <ncursesw/curses.h>

#include "platform/curses/curses_state.h"
#include "platform/curses/terminal_guard.h"
#include "platform/terminal_modes.h"

namespace platform {

namespace {

constexpr double kTicksPerSecond = 18.2;
// A chime of three short tones should ring the bell once, not three times.
constexpr auto kBellGap = std::chrono::milliseconds(300);

bool startsWith(const std::string& s, const char* prefix) {
  return s.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace


CursesTerminal::Options CursesTerminal::optionsFromEnvironment() {
  Options o;
  if (const char* nc = std::getenv("NO_COLOR"); nc != nullptr && nc[0] != '\0') o.monochrome = true;
  // Any other value of ZOR_GLYPHS leaves the choice to the locale, as if it were not set.
  if (const char* g = std::getenv("ZOR_GLYPHS"); g != nullptr && strcasecmp(g, "ascii") == 0) {
    o.asciiGlyphs = true;
  }
  if (const char* g = std::getenv("ZOR_GRAPHICS")) o.graphics = g;
  if (const char* m = std::getenv("ZOR_MOUSE"); m != nullptr && strcasecmp(m, "off") == 0) {
    o.mouse = false;
  }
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
  const bool utf8 = codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
  if (!utf8) s.opt.asciiGlyphs = true;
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
  // An update is always finished: the screen is never left half drawn because a key came.
  typeahead(-1);

  // Cursor shape: the terminal's own capability, else the common DECSCUSR sequence where the
  // terminal family is known to take it.
  if (!capability("Ss").empty() || startsWith(term, "xterm") || startsWith(term, "tmux") ||
      startsWith(term, "screen") || startsWith(term, "rxvt") || startsWith(term, "foot") ||
      startsWith(term, "alacritty") || startsWith(term, "kitty") || startsWith(term, "vte")) {
    s.shapeUnderline = "\x1b[4 q";
    s.shapeBlock = "\x1b[2 q";
    s.shapeReset = capability("Se").empty() ? std::string("\x1b[0 q") : capability("Se");
  }
  s.setUpWriter();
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

  // Alt as ESC where the terminal can be told so; else, in the C locale, its high bytes are
  // Alt keys (in a UTF-8 locale they are letters). The mouse reports unless ZOR_MOUSE=off.
  std::string typedMeanwhile;
  const std::optional<int> meta =
      s.opt.askMetaMode ? s.askMetaMode(typedMeanwhile) : std::nullopt;
  const MetaModeBytes metaBytes = metaModeBytes(meta);
  s.metaHigh = !utf8 && (!meta || *meta == 0 || *meta == 4);
  s.decoder.setMetaHighBytes(s.metaHigh);
  s.decoder.feed(typedMeanwhile, nowMs());
  s.modesOn = metaBytes.atStart;
  s.modesOff = metaBytes.atEnd;
  if (s.opt.mouse) {
    s.modesOn += kMouseOn;
    s.modesOff = std::string(kMouseOff) + s.modesOff;
  }
  std::fputs(s.modesOn.c_str(), s.out);
  std::fflush(s.out);

  // The screen writer leaves a scrolling region set between its scrolls: a program ended by
  // a signal gives the shell back the whole terminal (CSI r without rows, where the
  // terminal's region code is of that family, whatever the terminal's size by then).
  const std::string wholeRegion = capability("csr").rfind("\x1b[", 0) == 0 ? "\x1b[r" : "";
  s.restoreBytes = s.modesOff + s.shapeReset + wholeRegion + capability("sgr0") +
                   capability("cnorm") + capability("rmcup");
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

std::optional<bool> CursesTerminal::drawsSixel() {
  return s_->viewChoice().view == CanvasView::Sixel;
}

void CursesTerminal::present(const Video& video) {
  State& s = *s_;
  if (s.restored) s.resume();
  s.checkEvents();
  s.lastCanvas.reset();
  if (!s.shownCanvas.empty()) {
    s.shownCanvas.clear();
    clearok(curscr, TRUE);  // the writer, if it draws, hands back to curses to clear first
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

InputEvent CursesTerminal::readEvent() {
  State& s = *s_;
  for (;;) {
    s.checkEvents();
    if (auto event = s.takeEvent()) {
      // With ZOR_MOUSE=off reports that come all the same (a terminal left in a mouse mode)
      // are swallowed, never acted on.
      if (!s.tooSmall && (s.opt.mouse || std::holds_alternative<Key>(*event))) return *event;
      continue;
    }
    s.readInput(s.decoder.waiting() ? s.decoder.escDelayMs() + 1 : -1);
  }
}

std::optional<Key> CursesTerminal::readKeyOrDropped(std::string& dropped) {
  State& s = *s_;
  dropped.clear();
  for (;;) {
    s.checkEvents();
    if (auto key = s.take()) return key;
    if (!s.decoder.waiting() && !s.pendingBytes.empty()) {
      dropped = std::exchange(s.pendingBytes, std::string());
      return std::nullopt;
    }
    s.readInput(s.decoder.waiting() ? s.decoder.escDelayMs() + 1 : -1);
  }
}

bool CursesTerminal::metaHighBytes() const { return s_->metaHigh; }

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
  if (s.writer && !s.cursesDrew) {
    // Curses believes what it was last told of the rendition and the cursor, not what the
    // writer sent: both are put right here.
    s.handBackToCurses(s.codes->plainRendition() + s.codes->cursorVisibility(1));
    s.cursesDrew = true;
  }
  curs_set(1);
  endwin();
  std::fputs(s.modesOff.c_str(), s.out);
  std::fflush(s.out);
  if (s.haveOriginal) tcsetattr(s.opt.inFd, TCSANOW, &s.original);
  disarmTerminalGuard();
}

bool CursesTerminal::hasColour() const { return s_->colour; }

const std::string& CursesTerminal::lastKeyBytes() const { return s_->lastKeyBytes; }

}  // namespace platform
