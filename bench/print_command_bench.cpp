// The print command's speed: 1,000 names merged into a one-page invoice form (boxes, a shaded
// band, merge markers, fields and two formulas) and printed in LaserJet mode as one run, to a
// file and to PDF (the emulated LaserJet, one document of 1,000 pages). Goals: at most 0.3 s
// to a file, 2 s to PDF. The figures are the best of the repetitions.
//
//   print_command_bench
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
#include "lib/form/form_file.h"
#include "platform/command_line.h"
#include "scratch_dir.h"
#include "tav/commands/print_request.h"
#include "tav/list/list_file.h"
#include "tav/list/name_record.h"
#include "tav/newbpt/engine.h"

namespace {

namespace fs = std::filesystem;

constexpr int kNames = 1000;

std::string repeat(char c, std::size_t n) { return std::string(n, c); }

// The list "Contacts" of kNames names and its index, as saving them in the list program does.
void makeList() {
  platform::CommandMachine machine("");
  tav::ListSettings s;
  tav::ListFile data;
  data.open(s);
  newbpt::Engine index;
  index.MULTKEY = 1;
  auto call = [&index](const std::string& op, int ain, const std::string& key, int record) {
    std::string file = "Contacts", operation = op, found, ikey = key, nkey = key;
    int locate = 0, status = 0;
    index.AIN = ain;
    index.IDXCALL(file, operation, locate, status, found, record, ikey, nkey);
  };
  call("O", 1, "", 0);
  for (int i = 1; i <= 5; ++i) call("I", i, "--999", 0);
  for (int n = 0; n < kNames; ++n) {
    tav::NameFields name;
    name[1] = "Pat";
    name[2] = "Name" + std::to_string((n * 7919) % kNames);
    name[4] = n % 3 == 0 ? "" : "Company " + std::to_string(n);
    name[5] = std::to_string(n) + " Main Street";
    name[6] = "Springfield";
    name[7] = "IL";
    name[8] = std::to_string(62700 + n % 100);
    name[10] = "K" + std::to_string(n);
    ++s.NAMECOUNT;
    const int record = s.NAMECOUNT + 6;
    tav::writeName(data, name, record);
    for (int i = 1; i <= 4; ++i) {
      call("I", i, tav::indexKeyText(name[tav::kIndexKeyField[static_cast<std::size_t>(i)]]),
           record);
    }
  }
  data.PUTHDR(s);
  call("C", 1, "", 0);
  data.close();
}

// A one-page invoice of 60 lines and 80 columns.
void writeInvoice() {
  form::FormGrid text;
  const std::string edge = "\xC4";
  text.assignRow(1, "\xC9" + repeat('\xCD', 78) + "\xBB");
  text.assignRow(2, "\xBA INVOICE" + repeat(' ', 50) + "&DATE" + repeat(' ', 14) + "\xBA");
  text.assignRow(3, "\xCC" + repeat('\xCD', 78) + "\xB9");
  const char* address[] = {"&NAME", "&COMPANY", "&STREET", "&CITY"};
  for (int i = 0; i < 4; ++i) {
    text.assignRow(4 + i, "\xBA " + std::string(address[i]) + repeat(' ', 40) + "\xBA");
  }
  text.assignRow(9, "\xC7" + repeat('\xC4', 78) + "\xB6");
  for (int line = 10; line <= 50; ++line) {
    text.assignRow(line, "\xBA Item " + std::to_string(line) + "   Qty 2   Price 12.50  \xB3 " +
                             "\xFAN\xFA\xFA\xFA\xFA\xFA  \xB3" + repeat(' ', 20) + "\xBA");
  }
  text.assignRow(51, "\xBA" + repeat('\xB1', 78) + "\xBA");
  text.assignRow(52, "\xBA Subtotal" + repeat(' ', 69) + "\xBA");
  text.assignRow(53, "\xBA Tax" + repeat(' ', 74) + "\xBA");
  text.assignRow(60, "\xC8" + repeat('\xCD', 78) + "\xBC");
  // Subtotal = quantity x price of the first item; tax = subtotal x quantity.
  const auto formula = [](int resultLine, int firstLine, int firstLeft, int firstRight,
                          int secondLeft, int secondRight) {
    form::Formula f;
    f.function = 'M';
    f.format = 'C';
    f.decimals = 2;
    f.resultLine = resultLine;
    f.resultLeft = 60;
    f.resultRight = 75;
    f.firstLine = firstLine;
    f.firstLeft = firstLeft;
    f.firstRight = firstRight;
    f.secondLine = 10;
    f.secondLeft = secondLeft;
    f.secondRight = secondRight;
    return f;
  };
  const form::Formula times = formula(52, 10, 16, 18, 26, 31);
  const form::Formula tax = formula(53, 52, 60, 75, 16, 18);
  const std::vector<form::Formula> formulas = {times, tax};
  std::ofstream("INVOICE.ZRK", std::ios::binary) << form::formFileBytes(text, 60, 80, formulas);
}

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
    makeList();
    writeInvoice();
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
  return 0;
}
