// Bytes the curses backend sends: nothing for an unchanged screen, and what a full-screen
// change costs. Reported as counters (bytes per present).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/curses/curses_terminal.h"

namespace {

// Measures output by pointing a curses terminal at a temporary file and taking the growth of that
// file over a run of presents. Both benchmarks build their own Capture, present one screen before
// the first reading so that the initial drawing is not counted, then divide the growth by the
// iterations. The environment has to be set before the terminal is constructed.
struct Capture {
  FILE* out = std::tmpfile();
  int inFd = ::open("/dev/null", O_RDONLY);
  std::unique_ptr<platform::CursesTerminal> terminal;
  Capture() {
    // A captured terminal has no size of its own and takes its encoding from the locale.
    ::setenv("LINES", "25", 1);
    ::setenv("COLUMNS", "80", 1);
    ::setenv("LC_ALL", "C.UTF-8", 1);
    platform::CursesTerminal::Options o;
    o.out = out;
    o.inFd = inFd;
    o.termName = "xterm-256color";
    o.installSignalHandlers = false;
    terminal = std::make_unique<platform::CursesTerminal>(o);
  }
  ~Capture() {
    // The terminal goes first, while the stream and descriptor it was given are still open.
    terminal.reset();
    std::fclose(out);
    ::close(inFd);
  }
  long written() {
    std::fflush(out);
    return std::ftell(out);
  }
};

platform::Video screenFilledWith(std::uint8_t seed) {
  platform::Video v;
  for (int r = 1; r <= platform::kScreenRows; ++r) {
    for (int c = 1; c <= platform::kScreenCols; ++c) {
      // Codes run from 176 to 223 and attributes from 0x11 to 0x1F. Seed 0 gives cell (1, 1) code
      // 184 and attribute 0x13, seed 1 gives 185 and 0x14, so two neighbouring seeds differ in
      // every cell.
      v.put(r, c, platform::Cell{static_cast<std::uint8_t>(176 + (r * 7 + c + seed) % 48),
                                 static_cast<std::uint8_t>(0x10 + ((r + c + seed) % 15) + 1)});
    }
  }
  return v;
}

void BM_PresentUnchangedScreen(benchmark::State& state) {
  Capture cap;
  const platform::Video v = screenFilledWith(0);
  cap.terminal->present(v);
  const long before = cap.written();
  for (auto _ : state) cap.terminal->present(v);
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(cap.written() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentUnchangedScreen);

void BM_PresentFullScreenChange(benchmark::State& state) {
  Capture cap;
  const platform::Video a = screenFilledWith(0);
  const platform::Video b = screenFilledWith(1);
  cap.terminal->present(a);
  const long before = cap.written();
  // Screen a is already shown, so the first timed present must be b for it to be a change.
  bool flip = false;
  for (auto _ : state) {
    cap.terminal->present(flip ? a : b);
    flip = !flip;
  }
  state.counters["bytes_per_present"] =
      benchmark::Counter(static_cast<double>(cap.written() - before) /
                         static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PresentFullScreenChange);

}  // namespace

BENCHMARK_MAIN();
