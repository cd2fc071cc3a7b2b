// Signal handling for the curses terminal.
#include "platform/curses/terminal_guard.h"

#include <signal.h>
#include <sys/time.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/ending.h"

namespace platform {

namespace {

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

// When the first end signal came (CLOCK_MONOTONIC, milliseconds).
std::atomic<long long> firstEndAt{0};

long long monotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);  // async-signal-safe
  return static_cast<long long>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The program cannot unwind: keep the unsaved work, give the tty back, die of sig.
void dieNow(int sig) {
  writeLastWords();
  restoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

std::atomic<bool> handlersOn{false};

// Starts the deadline: what is left of the second after the unwinding's usual few
// milliseconds is enough for the restore and the last words.
void startDeadline() {
  itimerval t{};
  t.it_value.tv_usec = 750000;
  setitimer(ITIMER_REAL, &t, nullptr);  // a plain system call, safe in a handler
}

// The program was asked to end and has a second to do it through its usual way out (that
// keeps its work); a wait it never comes back from (a print command that neither reads nor
// ends) must not keep it: then it ends from here.
void onDeadline(int) {
  writeLastWords();
  restoreNow();
  const int sig = endSignal();
  if (sig != 0) {
    signal(sig, SIG_DFL);
    raise(sig);
  }
  _exit(1);
}

void onEndSignal(int sig) {
  if (endSignal() == 0) {
    firstEndAt.store(monotonicMs());
    noteEndSignal(sig);
    startDeadline();
    return;
  }
  // A closed terminal sends its hang-up more than once (the terminal program and the kernel
  // both do), and the program may be writing the work it keeps: a repeat within a second
  // says nothing new. Asked again later, the program is not reaching a wait.
  if (monotonicMs() - firstEndAt.load() < 1000) return;
  dieNow(sig);
}

void onCrashSignal(int sig) { dieNow(sig); }

void onResize(int) { resized.store(true); }

void onTerminate() {
  writeLastWords();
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
  handle(SIGALRM, onDeadline);
  handlersOn.store(true);
  signal(SIGPIPE, SIG_IGN);
  previousTerminate = std::set_terminate(onTerminate);
}

void disarmTerminalGuard() { armed.store(false); }

int pendingEndSignal() { return endSignal(); }

bool takeResizeFlag() { return resized.exchange(false); }

void armEndDeadline() {
  if (handlersOn.load()) startDeadline();
}

}  // namespace platform
