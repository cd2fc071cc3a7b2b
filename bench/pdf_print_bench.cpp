// The emulated printer's speed: a 1,000-page LaserJet job (one dense 60-line form of boxes,
// shaded bands, continuous-shade spans, tees, font markers and text, 1,000 times) printed to
// a PDF file, beside the time to write the same bytes to a file (what LPT1 costs when it is a
// print file). Goal: the PDF in 2 s or less on one core.
//
// Then its memory: `tav --print` to a PDF file of 32,000 letters and of 4,000 dense pages,
// each run three times by the Release tav in a process of its own, its peak resident memory
// as wait4 reports it. Goal: at most 40 MB at any length of run.
//
//   pdf_print_bench --benchmark_counters_tabular=true [--benchmark_filter=NONE: memory only]
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "child_run.h"
#include "best_times.h"
#include "lib/prtline/laser_line.h"
#include "lib/prtline/prn_codes.h"
#include "platform/pcl/pdf_job.h"
#include "print_fixtures.h"
#include "scratch_dir.h"

namespace {

constexpr int kPages = 1000;
constexpr double kGoalSeconds = 2.0;

// One page of the densest kinds of line, 80 columns wide, framed as a print run frames it.
std::string densePage() {
  prtline::PrinterCodes codes = prtline::blankPrinterCodes();
  codes[1] = "\x1b(s3B";
  codes[2] = "\x1b(s0B";
  const std::vector<std::string> kinds = bench::denseLineKinds();
  std::string page = "\x1b" "E\x1b&l0O\x1b(8U\x1b(s0p10h12v0s0b3T\x1b&l2E\x1b&a0R\x1b&a0l";
  for (std::size_t i = 0; i < 60; ++i) page += prtline::renderLaserLine(kinds[i % kinds.size()], codes);
  return page + "\x1b" "E";
}

std::string job() {
  const std::string page = densePage();
  std::string all;
  all.reserve(page.size() * kPages);
  for (int i = 0; i < kPages; ++i) all += page;
  return all;
}

std::string tempPath(const char* name) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/" + name + std::to_string(::getpid());
}

void BM_ThousandPagesToPdf(benchmark::State& state) {
  const std::string bytes = job();
  const std::string path = tempPath("zor-bench-pdf-");
  std::string why;
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::unique_ptr<pcl::PdfJob> pdf = pcl::PdfJob::start(fd, pcl::kLetter, why);
    if (!pdf) {
      state.SkipWithError(why.c_str());
      break;
    }
    pdf->feed(bytes);
    if (!pdf->finish()) state.SkipWithError("the PDF could not be written");
    ::close(fd);
  }
  std::FILE* f = std::fopen(path.c_str(), "rb");
  long pdfBytes = 0;
  if (f != nullptr) {
    std::fseek(f, 0, SEEK_END);
    pdfBytes = std::ftell(f);
    std::fclose(f);
  }
  ::unlink(path.c_str());
  state.counters["pages"] = kPages;
  state.counters["pcl_MB"] = static_cast<double>(bytes.size()) / 1e6;
  state.counters["pdf_MB"] = static_cast<double>(pdfBytes) / 1e6;
  state.counters["goal_s"] = kGoalSeconds;
}
BENCHMARK(BM_ThousandPagesToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThousandPagesToAFile(benchmark::State& state) {
  const std::string bytes = job();
  const std::string path = tempPath("zor-bench-prn-");
  for (auto _ : state) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    std::size_t done = 0;
    while (done < bytes.size()) {
      const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
      if (n <= 0) break;
      done += static_cast<std::size_t>(n);
    }
    ::close(fd);
  }
  ::unlink(path.c_str());
  state.counters["pcl_MB"] = static_cast<double>(bytes.size()) / 1e6;
}
BENCHMARK(BM_ThousandPagesToAFile)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr double kGoalMb = 40;

// The peak memory of three prints of form for every name of a list of names, to a PDF file
// (or, with a command, to "pdf|command" writing the same file).
void printPeakMemory(const char* what, int names, void (*writeForm)(), const char* form,
                     const char* to = "OUT.pdf") {
  const bench::ScratchDir scratch;
  bench::makePrintList(names);
  writeForm();
  std::vector<double> peaks, seconds;
  for (int run = 0; run < 3; ++run) {
    std::filesystem::remove("OUT.pdf");
    const bench::ChildUsage u =
        bench::runChild({bench::tavProgram(), "--print", form, "--to", to}, {}, "print.err");
    if (u.status != 0 || !std::filesystem::exists("OUT.pdf")) {
      std::fprintf(stderr, "tav --print %s to PDF failed (%d)\n", form, u.status);
      return;
    }
    peaks.push_back(u.peakMb);
    seconds.push_back(u.seconds);
  }
  bench::printSpread(what, bench::spreadOf(peaks), "MB", kGoalMb);
  const bench::Spread s = bench::spreadOf(seconds);
  std::printf("  (the run: %.2f / %.2f / %.2f s, a PDF of %.1f MB)\n", s.min, s.median, s.max,
              static_cast<double>(std::filesystem::file_size("OUT.pdf")) / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
  // PDF paper as the LaserJet's, whatever this machine's paper setting.
  ::setenv("ZOR_PAPER", "letter", 0);
  bench::runBenchmarks(argc, argv);
  printPeakMemory("tav --print to PDF, 32,000 letters: peak memory", 32000, bench::writeLetter,
                  "LETTER");
  printPeakMemory("tav --print to PDF, 4,000 dense pages: peak memory", 4000,
                  bench::writeDensePage, "DENSE");
  printPeakMemory("tav --print to pdf|command, 32,000 letters: peak memory", 32000,
                  bench::writeLetter, "LETTER", "pdf|cat > OUT.pdf");
  return 0;
}
