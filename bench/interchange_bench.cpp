// The import, the check and the export of a full-size list, each run as the user runs it: the
// Release tav started in a child process of its own (fork + exec) and waited for with
// wait4, whose usage gives the child's peak memory (ru_maxrss), so that nothing of the bench
// itself is counted. The import of 32,000 names from a CSV file into a new list is timed
// beside the sqlite3 shell's .import of the same file into a table with four indexes, in the
// same run (each round runs both, so a busy spell of the machine falls on both sides); then
// tav --check and tav --export of that list. Every figure is taken three times and shown as
// min/median/max beside its goal and, where there is one, its anchor.
//
//   interchange_bench [path/to/tav [path/to/sqlite3]]
// Run from build/<dir>/bench/; tav defaults to ../bin/tav, sqlite3 to the one on PATH.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "mixed_words.h"

namespace {

constexpr int kNames = 32000;
constexpr int kRuns = 3;
constexpr double kGoalRatio = 0.7;     // tav's import against sqlite3's
constexpr double kGoalImportMb = 16;   // peak memory of each command
constexpr double kGoalCheckMb = 16;
constexpr double kGoalExportMb = 16;


std::string makeCsv() {
  std::uint32_t s = 1989;
  std::string csv = "First Name,Last Name,Company,Street,City,State,Zip,Phone,Customer Number\n";
  const auto word = [&s](int syllables) { return bench::mixedWord(s, syllables); };
  for (int i = 0; i < kNames; ++i) {
    csv += word(2) + "," + word(3) + ",\"" + word(2) + ", " + word(2) + " Inc.\"," +
           std::to_string(i % 900 + 1) + " " + word(2) + " St," + word(3) + ",IL," +
           std::to_string(10000 + (s >> 8) % 89999) + ",(217) 555-" +
           std::to_string(1000 + i % 9000) + ",K" + std::to_string(i) + "\n";
  }
  return csv;
}

struct Child {
  double seconds = 0;
  double peakMb = 0;
  int status = -1;  // the exit status; -1 when it did not end by itself
};

// Runs a program with stdin from a file ("" for /dev/null) and stdout and stderr to
// /dev/null; its time from fork to its end and its peak memory.
Child run(const std::vector<std::string>& args, const std::string& input = "") {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  Child c;
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int in = ::open(input.empty() ? "/dev/null" : input.c_str(), O_RDONLY);
    const int out = ::open("/dev/null", O_WRONLY);
    if (in < 0 || out < 0) ::_exit(127);
    ::dup2(in, 0);
    ::dup2(out, 1);
    ::dup2(out, 2);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  if (pid < 0) return c;
  int status = 0;
  rusage usage{};
  if (::wait4(pid, &status, 0, &usage) != pid) return c;
  c.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  c.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
  c.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return c;
}

struct Spread {
  double min = 0, median = 0, max = 0;
};

Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

void removeList() {
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator(".")) {
    const std::string n = e.path().filename().string();
    if (n != "names.csv" && n != "import.sql") std::filesystem::remove_all(e.path(), ec);
  }
}

void line(const char* what, const Spread& s, const char* unit, const char* goal,
          const std::string& anchor = "") {
  std::printf("%-44s %8.3f / %8.3f / %8.3f %-3s %s%s\n", what, s.min, s.median, s.max, unit, goal,
              anchor.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path self = std::filesystem::weakly_canonical(std::filesystem::absolute(argv[0]));
  const std::string tav =
      std::filesystem::absolute(argc > 1 ? std::filesystem::path(argv[1])
                                         : self.parent_path().parent_path() / "bin" / "tav")
          .string();
  const std::string sqlite = argc > 2 ? argv[2] : "/usr/bin/sqlite3";
  const bench::ScratchDir scratch;
  std::ofstream("names.csv", std::ios::binary) << makeCsv();
  // The shell's own CSV import into a table made with its four indexes first, so that the
  // indexes are kept as the rows go in, as the list's are.
  std::ofstream("import.sql", std::ios::binary)
      << "CREATE TABLE names(first, last, company, street, city, state, zip, phone, key);\n"
         "CREATE INDEX i1 ON names(last); CREATE INDEX i2 ON names(company);\n"
         "CREATE INDEX i3 ON names(zip); CREATE INDEX i4 ON names(key);\n"
         ".import --csv --skip 1 names.csv names\n";

  std::vector<double> ours, theirs, ratio, importMb, sqliteMb, checkS, checkMb, exportS, exportMb;
  bool failed = false;
  for (int i = 0; i < kRuns; ++i) {
    removeList();
    const Child q = run({sqlite, "bench.sqlite"}, "import.sql");
    const Child t = run({tav, "--import", "names.csv", "Bench"});
    const Child c = run({tav, "--check", "Bench"});
    const Child e = run({tav, "--export", "out.csv", "Bench"});
    failed = failed || q.status != 0 || t.status != 0 || c.status != 0 || e.status != 0;
    if (failed) {
      std::printf("a run failed: sqlite3 %d, import %d, check %d, export %d (tav: %s)\n",
                  q.status, t.status, c.status, e.status, tav.c_str());
      break;
    }
    ours.push_back(t.seconds);
    theirs.push_back(q.seconds);
    ratio.push_back(t.seconds / q.seconds);
    importMb.push_back(t.peakMb);
    sqliteMb.push_back(q.peakMb);
    checkS.push_back(c.seconds);
    checkMb.push_back(c.peakMb);
    exportS.push_back(e.seconds);
    exportMb.push_back(e.peakMb);
  }
  if (failed) return 1;
  char goal[64];
  std::printf("%d names, %d runs each; min / median / max\n", kNames, kRuns);
  line("tav --import, s", spread(ours), "s", "");
  line("sqlite3 .import into 4 indexes, s (anchor)", spread(theirs), "s", "");
  std::snprintf(goal, sizeof goal, "(goal <= %.1f x)", kGoalRatio);
  line("tav --import / sqlite3 .import, same round", spread(ratio), "x", goal);
  std::snprintf(goal, sizeof goal, "(goal <= %.0f MB)", kGoalImportMb);
  const Spread sm = spread(sqliteMb);
  char anchor[64];
  std::snprintf(anchor, sizeof anchor, "  sqlite3: %.1f MB", sm.median);
  line("tav --import: peak memory", spread(importMb), "MB", goal, anchor);
  line("tav --check, s", spread(checkS), "s", "");
  std::snprintf(goal, sizeof goal, "(goal <= %.0f MB)", kGoalCheckMb);
  line("tav --check: peak memory", spread(checkMb), "MB", goal);
  line("tav --export, s", spread(exportS), "s", "");
  std::snprintf(goal, sizeof goal, "(goal <= %.0f MB)", kGoalExportMb);
  line("tav --export: peak memory", spread(exportMb), "MB", goal);
  const bool met = spread(ratio).median <= kGoalRatio && spread(importMb).max <= kGoalImportMb &&
                   spread(checkMb).max <= kGoalCheckMb && spread(exportMb).max <= kGoalExportMb;
  return met ? 0 : 1;
}
