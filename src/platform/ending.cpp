// The end signal and the last-words file.
#include "platform/ending.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

std::atomic<int> endSignal_{0};
std::atomic<bool> lost_{false};

struct Slot {
  std::string path;
  std::string bytes;
};
Slot slots[2];
// The slot a handler may read: 0 or 1, or -1 when there is nothing to write.
std::atomic<int> liveSlot{-1};
std::atomic<bool> written{false};

}  // namespace

void noteEndSignal(int sig) {
  int none = 0;
  endSignal_.compare_exchange_strong(none, sig);
}

int endSignal() { return endSignal_.load(); }

void clearEndSignal() {
  endSignal_.store(0);
  lost_.store(false);
}

void noteTerminalLost() { lost_.store(true); }

bool terminalLost() { return lost_.load(); }

void setLastWords(const std::string& hostPath, std::string bytes) {
  if (hostPath.empty()) {
    clearLastWords();
    return;
  }
  // Fill the slot no handler reads, then make it the live one.
  const int next = liveSlot.load() == 0 ? 1 : 0;
  slots[next].path = hostPath;
  slots[next].bytes = std::move(bytes);
  liveSlot.store(next);
  written.store(false);
}

void clearLastWords() { liveSlot.store(-1); }

bool writeLastWords() {
  const int slot = liveSlot.load();
  if (slot < 0 || written.exchange(true)) return false;
  const Slot& s = slots[slot];
  const int fd = ::open(s.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0666);
  if (fd < 0) return false;
  const char* p = s.bytes.data();
  std::size_t left = s.bytes.size();
  bool whole = true;
  while (left > 0) {
    const ssize_t n = ::write(fd, p, left);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      whole = false;
      break;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  ::close(fd);
  return whole;
}

}  // namespace platform
