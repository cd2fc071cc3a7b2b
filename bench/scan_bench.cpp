// The list program's search over an index of 32,000 names (SCANNAMES in search mode: every
// key looked at, the counter on the screen for each), on a real index file; printed at the
// end beside its goal.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "bench_names.h"
#include "best_times.h"
#include "tav/newbpt/engine.h"
#include "tav/tavsubs/tavsubs.h"

namespace {

constexpr double kGoalMs = 4.0;

// A search of the company index for a phrase some names hold.
void BM_SearchScan32000Names(benchmark::State& state) {
  bench::workspace();
  bench::buildIndex("SCAN");
  bench::Index idx("SCAN");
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
  const std::map<std::string, double> times = bench::runBenchmarks(argc, argv);
  if (const auto t = times.find("BM_SearchScan32000Names"); t != times.end()) {
    std::printf("\nsearch scan of 32,000 names %8.2f ms   goal <= %.0f ms  %s\n", t->second,
                kGoalMs, t->second <= kGoalMs ? "met" : "NOT MET");
  }
  return 0;
}
