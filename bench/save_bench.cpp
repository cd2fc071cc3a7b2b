// The durable save of one name against a yardstick: a new name added to a list
// of 32,000 names as the add screen saves it (the journal, the data file, the
// four indexes, each forced to disk as the crash promise needs), against SQLite
// in WAL mode with synchronous=FULL inserting one row into a table of 32,000
// rows with four indexes, one row per transaction. Both on the same disk (a
// scratch folder under the build folder), in the same run, their saves taken in
// turn. Three series of kSaves saves each; a series' figure is its median save,
// and the least, middle and most of the series are printed, with the ratio of
// each series' medians. Goal: the ratio <= 1.0.
//
//   save_bench
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/error_trap.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "platform/write_faults.h"
#include "scratch_dir.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_file.h"
#include "tav/list/list_index_file.h"
#include "tav/list/record_save.h"
#include "tav/newbpt/engine.h"
#include "mixed_words.h"

#ifdef ZOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kNames = 32000;
constexpr int kSaves = 60;
constexpr int kSeries = 3;
constexpr double kGoalRatio = 1.0;


// A name's nine values as the CSV gives them: first, last, company, street,
// city, state, zip, phone, key.
std::vector<std::string> someName(std::uint32_t& s, int i) {
  return {bench::mixedWord(s, 2),
          bench::mixedWord(s, 3),
          bench::mixedWord(s, 2) + " " + bench::mixedWord(s, 2) + " Inc.",
          std::to_string(i % 900 + 1) + " " + bench::mixedWord(s, 2) + " St",
          bench::mixedWord(s, 3),
          "IL",
          std::to_string(10000 + (s >> 8) % 89999),
          "(217) 555-" + std::to_string(1000 + i % 9000),
          "K" + std::to_string(i)};
}

std::string namesCsv() {
  std::uint32_t s = 1989;
  std::string csv =
      "First Name,Last Name,Company,Street,City,State,Zip,Phone,Customer "
      "Number\n";
  for (int i = 0; i < kNames; ++i) {
    const std::vector<std::string> v = someName(s, i);
    for (std::size_t k = 0; k < v.size(); ++k) csv += (k ? "," : "") + v[k];
    csv += "\n";
  }
  return csv;
}

double msSince(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

class EndTrap final : public platform::ErrorTrap {
 public:
  void onError(int errorNumber) override {
    std::fprintf(stderr, "save_bench: DOS error %d\n", errorNumber);
    std::exit(1);
  }
};

// The list's files open as the list program has them.
class OpenList {
 public:
  OpenList() {
    list.LISTNAME = "Bench";
    data.open(list);
    index.MULTKEY = 1;
    int code = newbpt::kLocateOpen, status = 0;
    index.IDXOPEN(indexFile, code, status);
  }
  ~OpenList() {
    int code = newbpt::kLocateClose, status = 0;
    index.IDXCLOSE(indexFile, code, status);
    data.close();
  }

  // One new name saved; its time in milliseconds.
  double save(const std::vector<std::string>& v) {
    tav::NameFields name;
    const int fields[] = {1, 2, 4, 5, 6, 7, 8, 9, 10};
    for (std::size_t k = 0; k < v.size(); ++k) name[static_cast<std::size_t>(fields[k])] = v[k];
    const tav::IndexCall call = [&](const std::string& op, int ain, std::string& key, int& record) {
      std::string o = op, ikey = key, nkey = key;
      int locate = 0, status = 0;
      index.AIN = ain;
      index.IDXCALL(indexFile, o, locate, status, key, record, ikey, nkey);
      return locate;
    };
    int target = 0;
    const auto start = Clock::now();
    if (tav::saveNameRecord({data, list, index, indexFile, writes}, name, target, call, trap_,
                            [](tav::SaveStep) {}) != 0) {
      std::fprintf(stderr, "save_bench: the disk is full\n");
      std::exit(1);
    }
    return msSince(start);
  }

 private:
  tav::ListSettings list;
  tav::ListFile data;
  tav::IndexWrites writes;
  newbpt::Engine index{tav::listIndexOpener(writes)};
  std::string indexFile = "Bench";
  EndTrap trap_;
};

#ifdef ZOR_HAVE_SQLITE
class Sqlite {
 public:
  explicit Sqlite(const std::string& path) {
    sqlite3_open(path.c_str(), &db_);
    exec(
        "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
        "CREATE TABLE names(first, last, company, street, city, state, zip, "
        "phone, key);"
        "CREATE INDEX i1 ON names(last); CREATE INDEX i2 ON names(company);"
        "CREATE INDEX i3 ON names(zip); CREATE INDEX i4 ON names(key);");
    sqlite3_prepare_v2(db_, "INSERT INTO names VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)", -1, &insert_,
                       nullptr);
    std::uint32_t s = 1989;
    exec("BEGIN");
    for (int i = 0; i < kNames; ++i) insert(someName(s, i));
    exec("COMMIT");
  }
  ~Sqlite() {
    sqlite3_finalize(insert_);
    sqlite3_close(db_);
  }
  // One row in a transaction of its own (autocommit); its time in milliseconds.
  double save(const std::vector<std::string>& v) {
    const auto start = Clock::now();
    insert(v);
    return msSince(start);
  }

 private:
  void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  void insert(const std::vector<std::string>& v) {
    for (std::size_t k = 0; k < v.size(); ++k) {
      sqlite3_bind_text(insert_, static_cast<int>(k + 1), v[k].data(),
                        static_cast<int>(v[k].size()), SQLITE_TRANSIENT);
    }
    if (sqlite3_step(insert_) != SQLITE_DONE) std::fprintf(stderr, "%s\n", sqlite3_errmsg(db_));
    sqlite3_reset(insert_);
  }
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};
#endif

int g_syncs = 0;
void countSyncs(platform::DiskStep step, int, const char*) {
  if (step == platform::DiskStep::SyncFile || step == platform::DiskStep::SyncDirectory) ++g_syncs;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

struct Spread {
  double min, median, max;
};
Spread spread(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return {v.front(), v[v.size() / 2], v.back()};
}

}  // namespace

int main() {
  // Under the build folder, the disk the benches' own files are on.
  const fs::path scratchRoot = fs::canonical("/proc/self/exe").parent_path() / "scratch";
  fs::create_directories(scratchRoot);
  ::setenv("TMPDIR", scratchRoot.c_str(), 1);
  const bench::ScratchDir scratch;
  std::ofstream("names.csv", std::ios::binary) << namesCsv();
  {
    std::string a0 = "tav", a1 = "--import", a2 = "names.csv", a3 = "Bench";
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
    std::ostringstream quiet;
    std::streambuf* old = std::cerr.rdbuf(quiet.rdbuf());
    const int status = tav::importCommand(4, argv);
    std::cerr.rdbuf(old);
    if (status != 0) {
      std::fprintf(stderr, "save_bench: the import failed: %s", quiet.str().c_str());
      return 1;
    }
  }
  // A machine for the DOS files of the save, as the list program has one.
  platform::HeadlessTerminal terminal("");
  platform::Machine machine(terminal, platform::MachineSettings{});
  platform::installMachine(&machine);
  std::vector<double> ourMedians, theirMedians, ratios;
  {
    OpenList ours;
#ifdef ZOR_HAVE_SQLITE
    Sqlite sqlite((scratch.dir() / "bench.db").string());
#endif
    std::uint32_t s = 2027;
    for (int series = 0; series < kSeries; ++series) {
      std::vector<double> a, b;
      for (int i = 0; i < kSaves; ++i) {
        const std::vector<std::string> name = someName(s, kNames + series * kSaves + i);
        a.push_back(ours.save(name));
#ifdef ZOR_HAVE_SQLITE
        b.push_back(sqlite.save(name));
#endif
      }
      ourMedians.push_back(median(a));
      if (!b.empty()) {
        theirMedians.push_back(median(b));
        ratios.push_back(ourMedians.back() / theirMedians.back());
      }
    }
  }
  // One more save with its forces to disk counted (files and folders).
  int syncs = 0;
  {
    OpenList counted;
    std::uint32_t c = 77;
    platform::setDiskStepHook(countSyncs);
    counted.save(someName(c, kNames + kSeries * kSaves));
    platform::setDiskStepHook(nullptr);
    syncs = g_syncs;
  }
  platform::installMachine(nullptr);
  const Spread o = spread(ourMedians);
  std::printf(
      "each: the median of %d saves of a new name into %d names, over "
      "%d series\n",
      kSaves, kNames, kSeries);
  std::printf("forces to disk (fsync of a file or a folder) in one save: %d\n", syncs);
  std::printf(
      "durable save of one name                min %6.3f  median %6.3f "
      " max %6.3f ms\n",
      o.min, o.median, o.max);
  if (ratios.empty()) {
    std::printf("(no SQLite here: no yardstick)\n");
    return 0;
  }
  const Spread t = spread(theirMedians), r = spread(ratios);
  std::printf(
      "SQLite WAL, synchronous=FULL, one row   min %6.3f  median %6.3f "
      " max %6.3f ms\n",
      t.min, t.median, t.max);
  std::printf(
      "ours / SQLite                           min %6.2f  median %6.2f "
      " max %6.2f x"
      "   goal <= %.1f x  %s\n",
      r.min, r.median, r.max, kGoalRatio, r.median <= kGoalRatio ? "met" : "NOT MET");
  return 0;
}
