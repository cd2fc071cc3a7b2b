// The list program's search over an index of 32,000 names (SCANNAMES in search mode: every
// key looked at, the counter on the screen for each), on a real index file; printed at the
// end beside its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "bench_names.h"
#include "best_times.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace {

constexpr double kGoalMs = 4.0;

struct Index {
  newbpt::Engine engine;
  std::string file = "SCAN";
  Index() { engine.MULTKEY = 1; }
  void call(const char* op, int index, const std::string& k = "", int rec = 0) {
    std::string operation = op, ikey = k, nkey = k, key;
    int locate = 0, status = 0, record = rec;
    engine.AIN = index;
    engine.IDXCALL(file, operation, locate, status, key, record, ikey, nkey);
  }
};

void buildIndex() {
  std::filesystem::remove(bench::workspace().dir() / "SCAN.IDX");
  Index idx;
  idx.call("O", 1);
  for (int i = 1; i <= 5; ++i) idx.call("I", i, "--999", 0);
  for (const bench::Name& n : bench::names()) {
    idx.call("I", 1, n.last, n.record);
    idx.call("I", 2, n.company, n.record);
    idx.call("I", 3, n.zip, n.record);
    idx.call("I", 4, n.key, n.record);
  }
  idx.call("C", 1);
}

// A search of the company index for a phrase some names hold.
void BM_SearchScan32000Names(benchmark::State& state) {
  bench::workspace();
  buildIndex();
  Index idx;
  idx.call("O", 1);
  std::vector<int> records;
  int found = 0;
  for (auto _ : state) {
    tav::SCANNAMES(idx.engine, idx.file, 0, 31, tav::kSearchMode, "C", "SAN", "", bench::kNames,
              records, found);
  }
  idx.call("C", 1);
  state.counters["found"] = found;
}
BENCHMARK(BM_SearchScan32000Names)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  bench::BestTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  if (const auto t = times.best.find("BM_SearchScan32000Names"); t != times.best.end()) {
    std::printf("\nsearch scan of 32,000 names %8.2f ms   goal <= %.0f ms  %s\n", t->second,
                kGoalMs, t->second <= kGoalMs ? "met" : "NOT MET");
  }
  return 0;
}
