// The end signal and the last-words file.
#include "platform/ending.h"

#include <unistd.h>

#include <atomic>

#include "platform/host_files.h"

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
  // A fresh file at the name: a link planted there is removed, never written through.
  int fd = -1;
  if (createFreshHostFile(s.path.c_str(), fd) != 0) return false;
  const bool whole = writeAll(fd, s.bytes.data(), s.bytes.size()) == 0;
  ::close(fd);
  return whole;
}

}  // namespace platform
