// The all-or-nothing promise of an import: a failure or a death at every step of replacing
// the two files, a death while the replacement is being finished, and real kill -9 at random
// moments of an import of 5,000 names. Afterwards the list is the old one or the whole new
// one, and it passes the list check.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "../list_fixture.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_check.h"
#include "tav/list/list_image.h"
#include "tav/list/list_replace.h"

namespace tav {
namespace {

struct Killed {};

// The host disk, except that its n-th step dies (a torn write first: half the bytes) or
// fails with EIO.
class FaultyDisk final : public ReplaceDisk {
 public:
  FaultyDisk(int failAt, bool dies) : failAt_(failAt), dies_(dies) {}
  int steps = 0;

  int writeFile(const std::string& path, const std::string& bytes) override {
    if (hit()) {
      if (!dies_) return EIO;
      host_->writeFile(path, bytes.substr(0, bytes.size() / 2));
      throw Killed{};
    }
    return host_->writeFile(path, bytes);
  }
  int renameFile(const std::string& from, const std::string& to) override {
    return hit() ? fault() : host_->renameFile(from, to);
  }
  int removeFile(const std::string& path) override {
    return hit() ? fault() : host_->removeFile(path);
  }
  int syncDirectory(const std::string& path) override {
    return hit() ? fault() : host_->syncDirectory(path);
  }

 private:
  bool hit() { return ++steps == failAt_; }
  int fault() {
    if (dies_) throw Killed{};
    return EIO;
  }
  int failAt_;
  bool dies_;
  std::unique_ptr<ReplaceDisk> host_ = hostDisk();
};

class Replace : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Jones", "Beta", "", "B2"),
              name("Cy", "Cole", "", "", "C3")});
    oldData = readFile("Contacts.Dat");
    oldIndex = readFile("CONTACTS.IDX");
    std::string why;
    ASSERT_TRUE(listPaths("Contacts", paths, why)) << why;
  }

  void restoreOld() {
    writeFile("Contacts.Dat", oldData);
    writeFile("CONTACTS.IDX", oldIndex);
    for (const std::string& p : {paths.newData, paths.newIndex, paths.journal, paths.oldIntent}) {
      std::filesystem::remove(p);
    }
  }

  // The list after the next finish is the old one or the new one, and sound. true for new.
  bool oldOrNew(const std::string& newData, const std::string& newIndex) {
    std::string message;
    EXPECT_TRUE(finishInterruptedReplace("Contacts", message)) << message;
    for (const std::string& p : {paths.newData, paths.newIndex, paths.journal, paths.oldIntent}) {
      EXPECT_FALSE(std::filesystem::exists(p)) << p << " left behind";
    }
    const std::string data = readFile("Contacts.Dat"), index = readFile("CONTACTS.IDX");
    const bool isNew = data == newData;
    EXPECT_TRUE(isNew || data == oldData) << "a data file that is neither";
    if (!newIndex.empty()) {
      EXPECT_EQ(index, isNew ? newIndex : oldIndex);
    }
    std::ostringstream out;
    EXPECT_EQ(checkList("Contacts", out), 0) << out.str();
    return isNew;
  }

  std::string oldData, oldIndex;
  ListPaths paths;
};

TEST_F(Replace, AFailureOrADeathAtEveryStepLeavesTheOldListOrTheNewOne) {
  ListImage image;
  std::string why;
  ASSERT_TRUE(image.load("Contacts", {oldData.begin(), oldData.end()},
                         {oldIndex.begin(), oldIndex.end()}, why));
  for (const char* last : {"Dee", "Eve", "Fay", "Gus", "Hal"}) {
    ASSERT_GT(image.add(name("", last, "", "", "")), 0);
  }
  const std::string newData = image.dataBytes(), newIndex = image.indexBytes();

  int steps = 0;
  {
    FaultyDisk counting(0, false);
    ASSERT_EQ(replaceList(paths, newData, newIndex, counting, why), 0);
    steps = counting.steps;
    EXPECT_TRUE(oldOrNew(newData, newIndex));
  }
  int news = 0;
  for (int n = 1; n <= steps; ++n) {
    for (const bool dies : {true, false}) {
      SCOPED_TRACE("step " + std::to_string(n) + (dies ? " dies" : " fails"));
      restoreOld();
      FaultyDisk disk(n, dies);
      try {
        const int err = replaceList(paths, newData, newIndex, disk, why);
        EXPECT_EQ(err, EIO);
      } catch (const Killed&) {
        EXPECT_TRUE(dies);
      }
      news += oldOrNew(newData, newIndex) ? 1 : 0;
    }
  }
  EXPECT_GT(news, 0);
  EXPECT_LT(news, 2 * steps) << "some failures come before the new list counts";

  // A death while a half-done replacement is being finished: the next finish completes it.
  for (int cut = 1; cut <= steps; ++cut) {
    for (int m = 1; m <= 6; ++m) {
      SCOPED_TRACE("replacement cut at " + std::to_string(cut) + ", finish at " + std::to_string(m));
      restoreOld();
      FaultyDisk disk(cut, true);
      try {
        replaceList(paths, newData, newIndex, disk, why);
      } catch (const Killed&) {
      }
      FaultyDisk finishing(m, true);
      std::string message;
      try {
        finishReplace(paths, finishing, message);
      } catch (const Killed&) {
      }
      oldOrNew(newData, newIndex);
    }
  }
}

TEST_F(Replace, KilledAtRandomMomentsOfAnImportOf5000Names) {
  std::string csv = "First,Last,Company,Zip,Key\n";
  std::mt19937 rng(17);
  for (int i = 0; i < 5000; ++i) {
    csv += "N" + std::to_string(i) + ",Last" + std::to_string(rng() % 997) + ",Firm " +
           std::to_string(rng() % 113) + "," + std::to_string(10000 + rng() % 89999) + ",K" +
           std::to_string(i) + "\n";
  }
  writeFile("names.csv", csv);

  // The new list, from an import into a copy of the list elsewhere.
  testsupport::TempDir other;
  for (const char* f : {"Contacts.Dat", "CONTACTS.IDX", "names.csv"}) {
    std::filesystem::copy_file(dir.path() / f, other.path() / f);
  }
  std::string newData;
  std::chrono::duration<double> whole{};
  {
    const testsupport::ScopedCwd in(other.path());
    std::string a0 = "tav", a1 = "--import", a2 = "names.csv";
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    std::ostringstream quiet;
    std::streambuf* old = std::cerr.rdbuf(quiet.rdbuf());
    const auto start = std::chrono::steady_clock::now();
    const int status = importCommand(3, argv);
    whole = std::chrono::steady_clock::now() - start;
    std::cerr.rdbuf(old);
    ASSERT_EQ(status, 0);
    newData = other.read("Contacts.Dat");
  }

  int news = 0;
  constexpr int kRuns = 6;
  for (int run = 0; run < kRuns; ++run) {
    restoreOld();
    // Spread over the whole import, a little past its end as well.
    const auto after = std::chrono::duration<double>(whole.count() * 1.2 * (run + 0.5) / kRuns);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ofstream devnull("/dev/null");
      std::cerr.rdbuf(devnull.rdbuf());
      std::string a0 = "tav", a1 = "--import", a2 = "names.csv";
      char* argv[] = {a0.data(), a1.data(), a2.data()};
      _exit(importCommand(3, argv));
    }
    // The last run is never killed: however slow the machine, it must end with the new list.
    if (run + 1 < kRuns) {
      std::this_thread::sleep_for(after);
      kill(child, SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    SCOPED_TRACE("killed after " + std::to_string(after.count()) + " s of " +
                 std::to_string(whole.count()));
    news += oldOrNew(newData, "") ? 1 : 0;
  }
  EXPECT_GT(news, 0) << "the run past the end finds the new list";
}

}  // namespace
}  // namespace tav
