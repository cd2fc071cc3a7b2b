// What the curses terminal reads: key bytes into the decoder (with the Linux console's live
// modifiers), the device-attributes answer, signals and window-size changes, and taking the
// terminal back after a restore.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/curses/curses_state.h"
#include "platform/curses/terminal_guard.h"
#include "platform/ending.h"
#include "platform/error_trap.h"
#include "platform/terminal_modes.h"

namespace platform {

void CursesTerminal::State::checkEvents() {
  if (const int sig = pendingEndSignal()) throw ProgramEnd{128 + sig};
  if (takeResizeFlag()) {
    winsize ws{};
    if (ioctl(outFd, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0) {
      resizeterm(ws.ws_row, ws.ws_col);
    }
    cursesTakesOver();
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

namespace {

// The terminal is gone (end of input, a hang-up, an error reading it): every later read would
// answer the same at once, so the program ends here rather than ask again.
[[noreturn]] void terminalGone() {
  noteTerminalLost();
  armEndDeadline();
  throw ProgramEnd{1};
}

}  // namespace

void CursesTerminal::State::readInput(int timeoutMs) {
  pollfd p{opt.inFd, POLLIN, 0};
  const int n = ::poll(&p, 1, timeoutMs);
  if (n < 0) {
    if (errno == EINTR) return;
    terminalGone();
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
    terminalGone();
  }
  if (got == 0) terminalGone();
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

void CursesTerminal::State::resume() {
  restored = false;
  reset_prog_mode();
  applyInputModes();
  std::fputs(modesOn.c_str(), out);
  clearok(curscr, TRUE);
  cursesDrew = true;  // the writer, if it draws, hands back to curses to clear first
  drawnValid = false;
  drawnCursorValid = false;
  if (opt.installSignalHandlers && haveOriginal) {
    armTerminalGuard(opt.inFd, original, restoreBytes, true);
  }
}

void CursesTerminal::State::applyInputModes() {
  termios t{};
  if (haveOriginal && tcgetattr(opt.inFd, &t) == 0) {
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
    tcsetattr(opt.inFd, TCSANOW, &t);
  }
}

std::string CursesTerminal::State::askTerminal(std::string_view question, int waitMs,
                                              const std::function<bool(std::string&)>& answered) {
  std::fputs(std::string(question).c_str(), out);
  std::fflush(out);
  std::string got;
  const std::int64_t deadline = nowMs() + waitMs;
  for (std::int64_t t = nowMs(); t < deadline; t = nowMs()) {
    pollfd p{opt.inFd, POLLIN, 0};
    if (::poll(&p, 1, static_cast<int>(deadline - t)) <= 0) break;
    unsigned char buf[128];
    const ssize_t n = ::read(opt.inFd, buf, sizeof buf);
    if (n <= 0) break;
    got.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
    if (answered(got) || got.size() > 256) break;
  }
  return got;
}

std::optional<bool> CursesTerminal::State::askForSixel() {
  std::optional<bool> sixel;
  const std::string rest = askTerminal(kDeviceAttributesQuery, 300, [&](std::string& got) {
    const auto answer = findDeviceAttributes(got);
    if (!answer) return false;
    sixel = answer->sixel;
    got.erase(answer->begin, answer->end - answer->begin);
    return true;
  });
  for (unsigned char b : rest) decoder.feed(b, nowMs());
  return sixel;
}

// The device-attributes answer that follows the question marks the end of the wait: a
// terminal that knows the mode has answered it before. The limit is for terminals that answer
// neither (a bare pseudo-terminal): a local terminal answers within milliseconds.
std::optional<int> CursesTerminal::State::askMetaMode(std::string& rest) {
  std::optional<int> value;
  rest = askTerminal(kMetaModeQuery, 200, [&](std::string& got) {
    if (const auto report = findModeReport(got); report && report->mode == kMetaSendsEscapeMode) {
      value = report->value;
      got.erase(report->begin, report->end - report->begin);
    }
    const auto answer = findDeviceAttributes(got);
    if (!answer) return false;
    sixelAtStart = answer->sixel;
    got.erase(answer->begin, answer->end - answer->begin);
    return true;
  });
  return value;
}

std::optional<InputEvent> CursesTerminal::State::takeEvent() {
  auto event = decoder.nextEvent();
  if (event) {
    lastKeyBytes = pendingBytes;
    pendingBytes.clear();
  }
  return event;
}

std::optional<Key> CursesTerminal::State::take() {
  while (auto event = takeEvent()) {
    if (const Key* key = std::get_if<Key>(&*event)) return *key;
  }
  return std::nullopt;
}

}  // namespace platform
