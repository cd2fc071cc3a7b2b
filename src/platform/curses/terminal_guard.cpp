// Signal handling for the curses terminal.
#include "platform/curses/terminal_guard.h"

#include <signal.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>

#include "platform/ending.h"
#include "platform/held_temporaries.h"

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

// The program cannot unwind: keep the unsaved work, give the tty back, die of sig.
void dieNow(int sig) {
  writeLastWords();
  removeHeldTemporaries();
  restoreNow();
  signal(sig, SIG_DFL);
  raise(sig);
}

std::atomic<bool> handlersOn{false};

// Starts the deadline: 0.75 s is far more than the unwinding's usual few milliseconds, and
// leaves the rest of a second for the restore and the last words.
void startDeadline() {
  itimerval t{};
  t.it_value.tv_usec = 750000;
  setitimer(ITIMER_REAL, &t, nullptr);  // a plain system call, safe in a handler
}

// The program was asked to end and had its deadline to do it through its usual way out
// (that keeps its work); a wait it never comes back from (a print command that neither reads
// nor ends) must not keep it: it ends from here, of its end signal, or with status 1 when its
// terminal went away.
void onDeadline(int) {
  const int sig = endSignal();
  if (sig != 0) dieNow(sig);
  writeLastWords();
  removeHeldTemporaries();
  restoreNow();
  _exit(1);
}

void onEndSignal(int sig) {
  // A repeat says nothing new (a closed terminal sends its hang-up more than once: the
  // terminal program and the kernel both do), and the program may be writing the work it
  // keeps: the first signal's deadline stands.
  if (endSignal() != 0) return;
  noteEndSignal(sig);
  startDeadline();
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
