// A console reporter that also keeps the best time of every benchmark (in milliseconds, by
// name without its arguments), so that a bench can print its figures beside their goals at
// the end. The best of the repetitions is the figure: other work on the machine only ever
// adds to a time.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace bench {

class BestTimes : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      if (r.run_type != Run::RT_Iteration || r.iterations == 0) continue;
      const double ms =
          r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit) * 1e3;
      std::string name = r.benchmark_name();
      name = name.substr(0, name.find('/'));
      auto [it, fresh] = best.emplace(name, ms);
      if (!fresh) it->second = std::min(it->second, ms);
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> best;
};

// Runs the benchmarks the command line selects, their repetitions interleaved at random
// (so that a busy spell of the machine falls on both sides of a comparison); their best
// times.
inline std::map<std::string, double> runBenchmarks(int argc, char** argv) {
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);  // the command line still has the last word
  argc = static_cast<int>(args.size());
  args.push_back(nullptr);
  argv = args.data();
  benchmark::Initialize(&argc, argv);
  BestTimes times;
  benchmark::RunSpecifiedBenchmarks(&times);
  benchmark::Shutdown();
  return times.best;
}

}  // namespace bench
