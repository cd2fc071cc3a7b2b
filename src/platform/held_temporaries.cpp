// The held temporary files: fixed slots of plain characters, so that a signal handler may
// read them (no allocation, no lock), and a handler that unlinks them and dies of its signal.
#include "platform/held_temporaries.h"

#include <limits.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

constexpr int kSlots = 8;

char paths[kSlots][PATH_MAX];
volatile sig_atomic_t held[kSlots];
// The process that holds them: a child between fork and exec must not remove its parent's.
volatile pid_t owner = 0;

void onEndSignal(int sig) {
  const int saved = errno;
  removeHeldTemporaries();
  struct sigaction dfl {};
  dfl.sa_handler = SIG_DFL;
  sigemptyset(&dfl.sa_mask);
  sigaction(sig, &dfl, nullptr);
  errno = saved;
  raise(sig);  // blocked while this handler runs: delivered, and fatal, when it returns
}

void installHandlers() {
  for (const int sig : {SIGTERM, SIGHUP, SIGINT}) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0 || (now.sa_flags & SA_SIGINFO) != 0 ||
        now.sa_handler != SIG_DFL) {
      continue;  // ignored, or handled by the program itself
    }
    struct sigaction sa {};
    sa.sa_handler = onEndSignal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    sigaction(sig, &sa, nullptr);
  }
}

}  // namespace

int holdTemporary(const std::string& path) {
  static const bool installed = (installHandlers(), true);
  (void)installed;
  owner = ::getpid();
  if (path.size() >= PATH_MAX) return -1;
  for (int i = 0; i < kSlots; ++i) {
    if (held[i]) continue;
    std::memcpy(paths[i], path.c_str(), path.size() + 1);
    std::atomic_signal_fence(std::memory_order_seq_cst);  // the name is whole before it counts
    held[i] = 1;
    return i;
  }
  return -1;
}

void releaseTemporary(int slot) {
  if (slot >= 0 && slot < kSlots) held[slot] = 0;
}

void removeHeldTemporaries() {
  if (owner != ::getpid()) return;
  for (int i = 0; i < kSlots; ++i) {
    if (held[i]) ::unlink(paths[i]);
  }
}

}  // namespace platform
