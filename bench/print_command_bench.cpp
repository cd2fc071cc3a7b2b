// The print command's speed: 1,000 names merged into a one-page invoice form (boxes, a shaded
// band, merge markers, fields and two formulas) and printed in LaserJet mode as one run, to a
// file and to PDF (the emulated LaserJet, one document of 1,000 pages). Goals: at most 0.3 s
// to a file, 2 s to PDF. The figures are the best of the repetitions.
//
// Then a full-size list: `tav --print` of the 16-line letter and of the invoice for 32,000
// names to a file, each run three times in a process of its own (the Release tav beside this
// bench), as microseconds a name. Goals: 8 us a name for the letter, 30 us for the invoice.
//
//   print_command_bench [--benchmark_filter=NONE to skip the 1,000-name figures]
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <map>
#include <sstream>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "best_times.h"
#include "child_run.h"
#include "print_fixtures.h"
#include "platform/command_line.h"
#include "scratch_dir.h"
#include "tav/commands/print_request.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNames = 1000;
constexpr int kFullList = 32000;

// Seconds for one print of every name to destination; the first bytes of what was printed
// in head (to see that a PDF is one), the file removed afterwards. A failed print is -1.
double printOnce(const std::string& destination, std::string& head) {
  tav::PrintRequest rq;
  rq.form = "INVOICE";
  rq.to = destination;
  std::ostringstream out, err;
  const auto start = std::chrono::steady_clock::now();
  const int status = tav::runPrintRequest(rq, out, err);
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::ifstream in(destination, std::ios::binary);
  head.assign(4, '\0');
  in.read(head.data(), 4);
  fs::remove(destination);
  if (status != 0) {
    std::cerr << "print to " << destination << " failed (" << status << "): " << err.str();
    return -1;
  }
  return seconds;
}

// The list and the form, made once for every benchmark of the run.
struct Workspace {
  bench::ScratchDir scratch;
  Workspace() {
    bench::makePrintList(kNames);
    bench::writeInvoice();
  }
};

void printEveryName(benchmark::State& state, const std::string& destination,
                    const std::string& expectedHead) {
  static Workspace w;
  std::string head;
  for (auto _ : state) {
    const double s = printOnce(destination, head);
    if (s < 0 || (!expectedHead.empty() && head != expectedHead)) {
      state.SkipWithError("the print failed");
      break;
    }
    state.SetIterationTime(s);
  }
}

void BM_ThousandInvoicesToAFile(benchmark::State& state) { printEveryName(state, "OUT.PRN", ""); }
BENCHMARK(BM_ThousandInvoicesToAFile)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

// The emulated LaserJet prints the run into one PDF of 1,000 pages.
void BM_ThousandInvoicesToPdf(benchmark::State& state) { printEveryName(state, "OUT.pdf", "%PDF"); }
BENCHMARK(BM_ThousandInvoicesToPdf)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(5);

// Microseconds a name of three prints of form for every name of the 32,000, each by the
// Release tav in a process of its own; empty when one failed.
std::vector<double> microsecondsAName(const std::string& form) {
  std::vector<double> figures;
  for (int run = 0; run < 3; ++run) {
    fs::remove("OUT.PRN");  // a print file is appended to
    const bench::ChildUsage u = bench::runChild(
        {bench::tavProgram(), "--print", form, "--to", "OUT.PRN"}, {}, "print.err");
    if (u.status != 0 || !fs::exists("OUT.PRN") || fs::file_size("OUT.PRN") == 0) {
      std::fprintf(stderr, "tav --print %s failed (%d); see print.err\n", form.c_str(), u.status);
      return {};
    }
    figures.push_back(u.seconds * 1e6 / kFullList);
  }
  return figures;
}

void printFullList() {
  const bench::ScratchDir scratch;
  bench::makePrintList(kFullList);
  bench::writeLetter();
  bench::writeInvoice();
  struct Figure {
    const char* form;
    const char* what;
    double goal;
  };
  const Figure figures[] = {
      {"LETTER", "tav --print of the 16-line letter to a file, 32,000 names", 8},
      {"INVOICE", "tav --print of the 60-line invoice to a file, 32,000 names", 30},
  };
  for (const Figure& f : figures) {
    const std::vector<double> us = microsecondsAName(f.form);
    if (!us.empty()) bench::printSpread(f.what, bench::spreadOf(us), "us a name", f.goal);
  }
}

}  // namespace

int main(int argc, char** argv) {
  // PDF paper as the LaserJet's, whatever this machine's paper setting.
  ::setenv("ZOR_PAPER", "letter", 0);
  const std::map<std::string, double> best = bench::runBenchmarks(argc, argv);
  const auto figure = [&best](const char* name, const char* what, double goal) {
    const auto it = best.find(name);
    if (it == best.end()) return;
    std::printf("1,000 invoices, LaserJet mode, %s: %.3f s (goal: at most %.1f s)\n", what,
                it->second / 1e3, goal);
  };
  figure("BM_ThousandInvoicesToAFile", "to a file", 0.3);
  figure("BM_ThousandInvoicesToPdf", "to PDF", 2.0);
  printFullList();
  return 0;
}
