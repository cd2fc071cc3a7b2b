// The import against a yardstick: 32,000 names from a CSV file into a new list with
// tav --import (read, fit every name, build the data file and the four indexes, write and
// rename both), then SQLite loading the same file, read with the same CSV library, into a
// table with four indexes in one transaction, as its shell's .import does. Goal: the import
// in 2 s or less. Run from build/<dir>/bench/: ./interchange_bench
#include <csv.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "scratch_dir.h"
#include "tav/commands/interchange_commands.h"

#ifdef ZOR_HAVE_SQLITE
#include <sqlite3.h>
#endif

namespace {

constexpr int kNames = 32000;
constexpr double kGoalSeconds = 2.0;

std::string word(std::uint32_t& s, int syllables) {
  static const char* const kParts[] = {"An", "ber", "co", "dal", "er", "fi", "gan", "hol",
                                       "in", "jo", "kel", "li", "mar", "no", "os", "per"};
  std::string w;
  for (int i = 0; i < syllables; ++i) {
    s = s * 1664525u + 1013904223u;
    w += kParts[(s >> 8) % 16];
  }
  return w;
}

std::string makeCsv() {
  std::uint32_t s = 1989;
  std::string csv = "First Name,Last Name,Company,Street,City,State,Zip,Phone,Customer Number\n";
  for (int i = 0; i < kNames; ++i) {
    csv += word(s, 2) + "," + word(s, 3) + ",\"" + word(s, 2) + ", " + word(s, 2) + " Inc.\"," +
           std::to_string(i % 900 + 1) + " " + word(s, 2) + " St," + word(s, 3) + ",IL," +
           std::to_string(10000 + (s >> 8) % 89999) + ",(217) 555-" +
           std::to_string(1000 + i % 9000) + ",K" + std::to_string(i) + "\n";
  }
  return csv;
}

double seconds(std::chrono::steady_clock::time_point since) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

#ifdef ZOR_HAVE_SQLITE
struct Rows {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
};

double sqliteImport(const std::string& csvPath, const std::string& dbPath) {
  const auto start = std::chrono::steady_clock::now();
  std::ifstream in(csvPath, std::ios::binary);
  std::ostringstream whole;
  whole << in.rdbuf();
  const std::string bytes = whole.str();
  sqlite3* db = nullptr;
  sqlite3_open(dbPath.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE names(first, last, company, street, city, state, zip, phone, key);"
               "CREATE INDEX i1 ON names(last); CREATE INDEX i2 ON names(company);"
               "CREATE INDEX i3 ON names(zip); CREATE INDEX i4 ON names(key); BEGIN;",
               nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT INTO names VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9)", -1, &insert,
                     nullptr);
  struct State {
    sqlite3_stmt* insert;
    int column = 0;
    bool header = true;
  } st{insert};
  csv_parser p{};
  csv_init(&p, 0);
  csv_parse(
      &p, bytes.data(), bytes.size(),
      [](void* s, std::size_t len, void* data) {
        auto* t = static_cast<State*>(data);
        if (!t->header) {
          sqlite3_bind_text(t->insert, ++t->column, static_cast<const char*>(s),
                            static_cast<int>(len), SQLITE_TRANSIENT);
        }
      },
      [](int, void* data) {
        auto* t = static_cast<State*>(data);
        if (!t->header) {
          sqlite3_step(t->insert);
          sqlite3_reset(t->insert);
        }
        t->header = false;
        t->column = 0;
      },
      &st);
  csv_fini(&p, nullptr, nullptr, nullptr);
  csv_free(&p);
  sqlite3_finalize(insert);
  sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return seconds(start);
}
#endif

}  // namespace

int main() {
  const bench::ScratchDir scratch;
  std::ofstream("names.csv", std::ios::binary) << makeCsv();

  std::string a0 = "tav", a1 = "--import", a2 = "names.csv", a3 = "Bench";
  char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data()};
  std::ostringstream quiet;
  std::streambuf* err = std::cerr.rdbuf(quiet.rdbuf());
  const auto start = std::chrono::steady_clock::now();
  const int status = tav::importCommand(4, argv);
  const double ours = seconds(start);
  std::cerr.rdbuf(err);

  std::printf("tav --import of %d names from CSV: %.3f s (goal <= %.1f s)%s\n", kNames, ours,
              kGoalSeconds, status == 0 ? "" : "  FAILED");
#ifdef ZOR_HAVE_SQLITE
  const double theirs = sqliteImport("names.csv", "bench.sqlite");
  std::printf("SQLite, the same file into a table with four indexes: %.3f s\n", theirs);
#endif
  return status == 0 && ours <= kGoalSeconds ? 0 : 1;
}
