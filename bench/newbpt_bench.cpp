// The index engine against a yardstick: the four keys of 32,000 names inserted into an empty
// index, a walk of every entry of index 1, and 10,000 random "G" look-ups, each on a real
// index file; then the same work done by SQLite in-process (one table, four indexed columns,
// the inserts in one transaction) when built with ZOR_HAVE_SQLITE, and SQLite's durable way
// (a commit per name) over the first names. At the end the engine's figures are printed as
// a share of SQLite's, beside their goals; each figure is the best of the repetitions, as
// other work on the machine only ever adds to a time.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_names.h"
#include "best_times.h"
#include "tav/newbpt/engine.h"

#ifdef ZOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

using bench::kNames;
using bench::Lcg;
using bench::Name;
using bench::names;
using bench::workspace;

constexpr int kLookups = 10000;

using bench::Index;

void buildIndex() { bench::buildIndex("BENCH"); }

void BM_IndexInsert32000Names(benchmark::State& state) {
  workspace();
  names();
  for (auto _ : state) buildIndex();
  state.counters["keys/s"] =
      benchmark::Counter(4.0 * kNames * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["file KB"] =
      static_cast<double>(std::filesystem::file_size(workspace().dir() / "BENCH.IDX")) / 1024;
}
BENCHMARK(BM_IndexInsert32000Names)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

void BM_IndexWalkIndex1(benchmark::State& state) {
  buildIndex();
  Index idx("BENCH");
  idx.call("O", 1);
  std::int64_t entries = 0;
  for (auto _ : state) {
    idx.call("F", 1);
    while (idx.locate == 1) {
      ++entries;
      idx.call("N", 1);
    }
  }
  idx.call("C", 1);
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndexWalkIndex1)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_IndexRandomGet10000(benchmark::State& state) {
  buildIndex();
  Index idx("BENCH");
  idx.call("O", 1);
  Lcg g(7);
  std::int64_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      const Name& n = names()[static_cast<std::size_t>(g.below(kNames))];
      idx.call("G", 1, n.last.substr(0, 1 + static_cast<std::size_t>(g.below(6))), 0);
      found += idx.record > 0 ? 1 : 0;
    }
  }
  idx.call("C", 1);
  benchmark::DoNotOptimize(found);
  state.counters["gets/s"] = benchmark::Counter(
      static_cast<double>(kLookups) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_IndexRandomGet10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

#ifdef ZOR_HAVE_SQLITE

class Database {
 public:
  explicit Database(bool fresh) {
    const std::string path = (workspace().dir() / "bench.sqlite").string();
    if (fresh) std::filesystem::remove(path);
    sqlite3_open(path.c_str(), &db_);
  }
  ~Database() { sqlite3_close(db_); }
  void exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  sqlite3_stmt* prepare(const char* sql) {
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db_, sql, -1, &s, nullptr);
    return s;
  }

 private:
  sqlite3* db_ = nullptr;
};

void bindText(sqlite3_stmt* s, int column, const std::string& text) {
  sqlite3_bind_text(s, column, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// One table of names, indexed by each of the four keys.
sqlite3_stmt* createTable(Database& db) {
  db.exec("CREATE TABLE names(rec INTEGER PRIMARY KEY, last TEXT, company TEXT, zip TEXT, "
          "key TEXT)");
  db.exec("CREATE INDEX by_last ON names(last)");
  db.exec("CREATE INDEX by_company ON names(company)");
  db.exec("CREATE INDEX by_zip ON names(zip)");
  db.exec("CREATE INDEX by_key ON names(key)");
  return db.prepare("INSERT INTO names VALUES(?1, ?2, ?3, ?4, ?5)");
}

void insertName(sqlite3_stmt* insert, const Name& n) {
  sqlite3_bind_int(insert, 1, n.record);
  bindText(insert, 2, n.last);
  bindText(insert, 3, n.company);
  bindText(insert, 4, n.zip);
  bindText(insert, 5, n.key);
  sqlite3_step(insert);
  sqlite3_reset(insert);
}

void buildDatabase() {
  Database db(true);
  sqlite3_stmt* insert = createTable(db);
  db.exec("BEGIN");
  for (const Name& n : names()) insertName(insert, n);
  sqlite3_finalize(insert);
  db.exec("COMMIT");
}

void BM_SqliteInsert32000Names(benchmark::State& state) {
  workspace();
  names();
  for (auto _ : state) buildDatabase();
  state.counters["keys/s"] =
      benchmark::Counter(4.0 * kNames * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate);
  state.counters["file KB"] =
      static_cast<double>(std::filesystem::file_size(workspace().dir() / "bench.sqlite")) / 1024;
}
BENCHMARK(BM_SqliteInsert32000Names)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(7);

void BM_SqliteWalkIndex1(benchmark::State& state) {
  buildDatabase();
  Database db(false);
  sqlite3_stmt* walk = db.prepare("SELECT last, rec FROM names ORDER BY last, rec");
  std::int64_t entries = 0;
  for (auto _ : state) {
    while (sqlite3_step(walk) == SQLITE_ROW) {
      benchmark::DoNotOptimize(sqlite3_column_text(walk, 0));
      ++entries;
    }
    sqlite3_reset(walk);
  }
  sqlite3_finalize(walk);
  state.counters["entries/s"] =
      benchmark::Counter(static_cast<double>(entries), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SqliteWalkIndex1)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_SqliteRandomGet10000(benchmark::State& state) {
  buildDatabase();
  Database db(false);
  sqlite3_stmt* get =
      db.prepare("SELECT last, rec FROM names WHERE last >= ?1 ORDER BY last, rec LIMIT 1");
  Lcg g(7);
  std::int64_t found = 0;
  for (auto _ : state) {
    for (int i = 0; i < kLookups; ++i) {
      const Name& n = names()[static_cast<std::size_t>(g.below(kNames))];
      const std::string probe = n.last.substr(0, 1 + static_cast<std::size_t>(g.below(6)));
      bindText(get, 1, probe);
      if (sqlite3_step(get) == SQLITE_ROW) found += sqlite3_column_int(get, 1) > 0 ? 1 : 0;
      sqlite3_reset(get);
    }
  }
  sqlite3_finalize(get);
  benchmark::DoNotOptimize(found);
  state.counters["gets/s"] = benchmark::Counter(
      static_cast<double>(kLookups) * static_cast<double>(state.iterations()),
      benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SqliteRandomGet10000)->Unit(benchmark::kMillisecond)->Repetitions(5);

// The durable comparison: every name its own transaction, synced as SQLite syncs a commit.
// A commit waits for the disk, so only the first names are timed; the counter gives the time
// per name and the whole list at that rate.
constexpr int kDurableNames = 300;

void BM_SqliteInsertCommitPerName(benchmark::State& state) {
  workspace();
  for (auto _ : state) {
    Database db(true);
    sqlite3_stmt* insert = createTable(db);
    for (int i = 0; i < kDurableNames; ++i) {
      insertName(insert, names()[static_cast<std::size_t>(i)]);
    }
    sqlite3_finalize(insert);
  }
  state.counters["names"] = kDurableNames;
}
BENCHMARK(BM_SqliteInsertCommitPerName)->Unit(benchmark::kMillisecond)->Iterations(1);

#endif  // ZOR_HAVE_SQLITE

void printShare(const std::map<std::string, double>& t, const char* what, const char* ours,
                const char* theirs,
                double goal) {
  const auto a = t.find(ours), b = t.find(theirs);
  if (a == t.end() || b == t.end() || b->second <= 0) return;
  const double share = a->second / b->second;
  std::printf("%-34s %8.2f ms  SQLite %8.2f ms  = %.2f x   goal <= %.1f x  %s\n", what,
              a->second, b->second, share, goal, share <= goal ? "met" : "NOT MET");
}

}  // namespace

int main(int argc, char** argv) {
  const std::map<std::string, double> times = bench::runBenchmarks(argc, argv);
  std::printf("\n");
  printShare(times, "insert the 4 keys of 32,000 names", "BM_IndexInsert32000Names",
             "BM_SqliteInsert32000Names", 0.7);
  printShare(times, "walk index 1", "BM_IndexWalkIndex1", "BM_SqliteWalkIndex1", 0.5);
  printShare(times, "10,000 random \"G\"", "BM_IndexRandomGet10000", "BM_SqliteRandomGet10000",
             0.5);
  if (const auto d = times.find("BM_SqliteInsertCommitPerName"); d != times.end()) {
    const double perName = d->second / kDurableNames;
    std::printf("SQLite, a commit per name: %.3f ms a name, %.0f ms for 32,000 names\n",
                perName, perName * kNames);
  }
  return 0;
}
