// Signal handling for the curses terminal.
#include "platform/curses/terminal_guard.h"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

namespace platform {

namespace {

std::atomic<int> endSignal{0};
std::atomic<bool> resized{false};
std::atomic<bool> armed{false};
int guardFd = -1;
termios savedTermios{};
char restoreBuf[256];
std::size_t restoreLen = 0;
std::terminate_handler previousTerminate = nullptr;

void restoreNow() {
  if (!armed.exchange(false)) return;
  tcsetattr(guardFd, TCSANOW, &savedTermios);
  if (restoreLen > 0) {
    const ssize_t ignored = write(guardFd, restoreBuf, restoreLen);
    (void)ignored;
  }
}

void onEndSignal(int sig) {
  if (endSignal.load() != 0) {
    // Asked twice: the program is not reaching a wait. Give the tty back and go.
    restoreNow();
    signal(sig, SIG_DFL);
    raise(sig);
    return;
  }
  endSignal.store(sig);
}

void onCrashSignal(int sig) {
  restoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

void onResize(int) { resized.store(true); }

void onTerminate() {
  restoreNow();
  if (previousTerminate) previousTerminate();
  std::abort();
}

void handle(int sig, void (*fn)(int)) {
  struct sigaction sa {};
  sa.sa_handler = fn;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = 0;  // no SA_RESTART: a waiting read must wake up and see the signal
  sigaction(sig, &sa, nullptr);
}

}  // namespace

void armTerminalGuard(int ttyFd, const termios& original, std::string restoreBytes,
                      bool installHandlers) {
  guardFd = ttyFd;
  savedTermios = original;
  restoreLen = std::min(restoreBytes.size(), sizeof restoreBuf);
  std::memcpy(restoreBuf, restoreBytes.data(), restoreLen);
  armed.store(true);
  static bool handlersInstalled = false;
  if (!installHandlers || handlersInstalled) return;
  handlersInstalled = true;
  for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) handle(sig, onEndSignal);
  for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) handle(sig, onCrashSignal);
  handle(SIGWINCH, onResize);
  signal(SIGPIPE, SIG_IGN);
  previousTerminate = std::set_terminate(onTerminate);
}

void disarmTerminalGuard() { armed.store(false); }

int pendingEndSignal() { return endSignal.load(); }

bool takeResizeFlag() { return resized.exchange(false); }

}  // namespace platform
