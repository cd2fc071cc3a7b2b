// A power cut at any moment of a change: the disk keeps only what an fsync made durable (the
// power-cut model, platform/power_cut_disk.h). For every moment of a name save, a delete, an
// index re-creation and an import, the folder as the disk would hold it is put back, the list
// program started on it, and the list must pass the check and hold the old names or the new
// ones. The table of what was tried is printed at the end.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "platform/power_cut_disk.h"
#include "tav/commands/interchange_commands.h"

namespace tav {
namespace {

using platform::PowerCutDisk;

const std::string kLeave = " Idle q Idle q y";

struct Row {
  std::string operation;
  int cutPoints = 0;  // the moments a cut was tried at (every step of the file layer)
  int states = 0;     // the distinct folders those cuts leave, each started on
  int olds = 0, news = 0, failures = 0;
};

class PowerCut : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    std::vector<NameFields> names;
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i + 10);
      names.push_back(name("First" + n, "Last" + n,
                           "Company number " + n + " of a long list of firms", "1" + n, "K" + n));
    }
    makeList(names);
    // The index last opened long ago, so that an index made again differs from it even where
    // it holds the same tree.
    std::string index = readFile("CONTACTS.IDX");
    index.replace(0, 10, "01-01-1980");
    writeFile("CONTACTS.IDX", index);
    writeFile("names.csv", "First,Last,Company,Zip,Key\nAnn,Able,Acme,11111,A1\n"
                           "Bo,Baker,Beta,22222,B2\nCy,Cole,Gamma,33333,C3\n");
    before_ = PowerCutDisk::read(dir.str());
  }

  // The names of the list as they are on disk now, record by record.
  std::vector<NameFields> names() const {
    std::vector<NameFields> out;
    const int count = tavtest::namesOnDisk(dir);
    for (int r = kFirstNameRecord; r < kFirstNameRecord + count; ++r) {
      out.push_back(tavtest::storedName(dir, r));
    }
    return out;
  }

  // The list program started on the folder and left at once: it finishes what a cut left.
  void nextStart() { tavtest::ListRun next(dir, "x" + kLeave); }

  // The operation run once under the model, then the list started on every folder a cut at
  // one of its moments leaves.
  Row everyCut(const std::string& operation, const std::function<void()>& run) {
    Row row{operation};
    PowerCutDisk::restore(dir.str(), before_);
    nextStart();
    const std::vector<NameFields> oldNames = names();
    const std::string oldIndex = before_.at("CONTACTS.IDX");
    PowerCutDisk::restore(dir.str(), before_);
    std::vector<PowerCutDisk::Image> images;
    {
      PowerCutDisk disk(dir.str());
      run();
      row.cutPoints = disk.steps() + 1;  // and the moment after the last
      images = disk.images();
    }
    const std::vector<NameFields> newNames = names();
    EXPECT_NE(oldNames == newNames && before_ == PowerCutDisk::read(dir.str()), true)
        << operation << ": the operation changed nothing";
    row.states = static_cast<int>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
      const std::string what = operation + ", the disk as a cut leaves it, state " +
                               std::to_string(i + 1) + " of " + std::to_string(images.size());
      PowerCutDisk::restore(dir.str(), images[i]);
      nextStart();
      const std::string problems = tavtest::listProblems();
      const std::vector<NameFields> now = names();
      const auto index = images[i].find("CONTACTS.IDX");
      const bool oldIndexKept = index != images[i].end() && index->second == oldIndex;
      const bool isOld = now == oldNames && (now != newNames || oldIndexKept);
      const bool isNew = now == newNames && !isOld;
      if (!problems.empty() || (!isOld && !isNew)) {
        ++row.failures;
        ADD_FAILURE() << what << ": " << (problems.empty() ? "neither the old list nor the new one"
                                                           : problems);
      }
      row.olds += isOld ? 1 : 0;
      row.news += isNew ? 1 : 0;
    }
    // What the operation leaves once it has ended is durable: the last state is the new list.
    PowerCutDisk::restore(dir.str(), images.back());
    nextStart();
    EXPECT_EQ(names(), newNames) << operation << ": a cut after the end loses the change";
    return row;
  }

  PowerCutDisk::Image before_;
};

void printTable(const std::vector<Row>& rows) {
  std::ostringstream out;
  char line[160];
  std::snprintf(line, sizeof line, "%-24s %10s %8s %6s %6s %9s\n", "operation", "cut points",
                "states", "old", "new", "failures");
  out << line;
  for (const Row& r : rows) {
    std::snprintf(line, sizeof line, "%-24s %10d %8d %6d %6d %9d\n", r.operation.c_str(),
                  r.cutPoints, r.states, r.olds, r.news, r.failures);
    out << line;
  }
  std::cout << out.str();
}

TEST_F(PowerCut, EveryCutOfEveryChangeLeavesTheOldListOrTheNewOne) {
  const auto keys = [this](const std::string& k) {
    return [this, k] { tavtest::ListRun run(dir, k + kLeave); };
  };
  const auto import = [] {
    std::string a0 = "tav", a1 = "--import", a2 = "names.csv";
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    std::ostringstream quiet;
    std::streambuf* old = std::cerr.rdbuf(quiet.rdbuf());
    const int status = importCommand(3, argv);
    std::cerr.rdbuf(old);
    EXPECT_EQ(status, 0) << quiet.str();
  };
  struct Case {
    const char* operation;
    std::function<void()> run;
  };
  const Case cases[] = {
      {"save of a new name",
       keys("a \"Zed\" Down \"Zulu\" Down Down \"Company number 99 of a long list of\" F2 Esc")},
      {"save of a changed name", keys("b e Down \"Q\" Down Down \"X\" F2 Esc")},
      {"delete", keys("b e F3 y Esc")},
      {"index re-creation", keys("U R \"Y\" Enter Idle*20 Q")},
      {"import", import},
  };
  std::vector<Row> rows;
  for (const Case& c : cases) {
    rows.push_back(everyCut(c.operation, c.run));
    EXPECT_GT(rows.back().states, 1) << c.operation << ": no durable state but the first";
    EXPECT_GT(rows.back().olds, 0) << c.operation;
    EXPECT_GT(rows.back().news, 0) << c.operation;
  }
  printTable(rows);
}

}  // namespace
}  // namespace tav
