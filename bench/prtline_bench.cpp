// The LaserJet renderer's speed and output size: form lines per second for a dense form, and
// the bytes of PCL each kind of line costs against its plain characters.
//
//   prtline_bench --benchmark_counters_tabular=true
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lib/prtline/laser_line.h"
#include "lib/prtline/prn_codes.h"

namespace {

using prtline::PrinterCodes;

std::string repeat(const std::string& piece, std::size_t width) {
  std::string s;
  while (s.size() < width) s += piece;
  s.resize(width);
  return s;
}

// One 200-column line of each kind a busy form has.
struct LineKind {
  const char* name;
  std::string line;
};

std::vector<LineKind> lineKinds() {
  const std::size_t w = 200;
  return {
      {"box edge", "\xC9" + repeat("\xCD", w - 2) + "\xBB"},
      {"text in boxes", repeat("\xB3 Name: Ada Lovelace ", w)},
      {"shaded band", "\xBA" + repeat("\xB1", w - 2) + "\xBA"},
      {"span over text", "\xBA\xF0\xB0" + repeat("Total due 1,234.56 ", w - 5) + "\xF0\xBA"},
      {"grid of tees", repeat("\xC5\xC4\xC2\xC1", w)},  // every cell changes: no runs
      {"font markers", repeat("\x93"
                              "Bold\x94 plain ",
                              w)},
      {"plain text", repeat("The quick brown fox jumps over the lazy dog. ", w)},
  };
}

// A 60-line form filled to 200 columns: boxes, bands, spans, tees, markers and text.
std::vector<std::string> denseForm() {
  const std::vector<LineKind> kinds = lineKinds();
  std::vector<std::string> form;
  for (std::size_t i = 0; i < 60; ++i) form.push_back(kinds[i % kinds.size()].line);
  return form;
}

PrinterCodes codes() {
  PrinterCodes c = prtline::blankPrinterCodes();
  c[1] = "\x1b(s3B";
  c[2] = "\x1b(s0B";
  return c;
}

void BM_DenseForm(benchmark::State& state) {
  const std::vector<std::string> form = denseForm();
  const PrinterCodes c = codes();
  std::size_t bytes = 0;
  std::size_t chars = 0;
  for (auto _ : state) {
    bytes = 0;
    chars = 0;
    for (const std::string& line : form) {
      const std::string out = prtline::renderLaserLine(line, c);
      benchmark::DoNotOptimize(out.data());
      bytes += out.size();
      chars += line.size();
    }
  }
  state.counters["lines/s"] = benchmark::Counter(
      static_cast<double>(state.iterations() * form.size()), benchmark::Counter::kIsRate);
  state.counters["pcl_bytes/line"] = static_cast<double>(bytes) / static_cast<double>(form.size());
  state.counters["pcl_bytes/char"] = static_cast<double>(bytes) / static_cast<double>(chars);
}
BENCHMARK(BM_DenseForm);

void BM_LineKind(benchmark::State& state) {
  const LineKind kind = lineKinds()[static_cast<std::size_t>(state.range(0))];
  const PrinterCodes c = codes();
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string out = prtline::renderLaserLine(kind.line, c);
    benchmark::DoNotOptimize(out.data());
    bytes = out.size();
  }
  state.SetLabel(kind.name);
  state.counters["lines/s"] =
      benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["chars"] = static_cast<double>(kind.line.size());
  state.counters["pcl_bytes"] = static_cast<double>(bytes);
  state.counters["pcl_bytes/char"] =
      static_cast<double>(bytes) / static_cast<double>(kind.line.size());
}
BENCHMARK(BM_LineKind)->DenseRange(0, 6);

}  // namespace

BENCHMARK_MAIN();
