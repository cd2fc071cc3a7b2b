// --duplicates update where the file only updates names: the records written as one change
// of the list's journal (the data file written in place, not replaced), and a stop or a
// failure at every write of it leaves, once the list program has started again, the old
// list or the whole new one, never a name half-changed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "../list_fixture.h"
#include "../list_run.h"
#include "../names_on_disk.h"
#include "platform/write_faults.h"
#include "import_run.h"

namespace tav {
namespace {

constexpr int kEndedAtWrite = 77;
int g_writes = 0, g_endAt = 0, g_failWith = 0;

int countWrites() {
  ++g_writes;
  return 0;
}
int endAtWrite() {
  if (++g_writes == g_endAt) ::_exit(kEndedAtWrite);
  return 0;
}
int failAtWrite() { return ++g_writes == g_endAt ? g_failWith : 0; }

using Outcome = tavtest::ImportOutcome;
const auto import = tavtest::runImport;

ino_t inodeOf(const std::filesystem::path& p) {
  struct stat st {};
  return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

class ImportUpdate : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Smith", "Acme", "12345", ""), name("Bob", "Jones", "Beta", "", ""),
              name("Cy", "Cole", "", "", "")});
    dir.write("u.csv", "First,Last,Company,Phone,Comment\n"
                       "Ann,Smith,Acme,2175550100,first of two\n"
                       "Bob,Jones,Beta,3125550100,second of two\n");
    oldData = readFile("Contacts.Dat");
    oldIndex = readFile("CONTACTS.IDX");
  }

  void restoreOld() {
    for (const char* side : {"Contacts.Jnl", "CONTACTS.IDX.new", "CONTACTS~.IDX"}) {
      std::filesystem::remove(dir.path() / side);
    }
    writeFile("Contacts.Dat", oldData);
    writeFile("CONTACTS.IDX", oldIndex);
  }

  // The list program started and left, as after a stop: it finishes a journal it finds.
  void startAgain() { tavtest::ListRun next(dir, "x Idle q Idle q y"); }

  // The list as it is now: old, new, or (a failure) neither.
  std::string state(const std::string& newData) const {
    const std::string data = readFile("Contacts.Dat");
    return data == oldData ? "old" : data == newData ? "new" : "half";
  }

  std::string oldData, oldIndex;
};

TEST_F(ImportUpdate, OnlyUpdatesAreOneChangeOfTheJournalAllOrNothing) {
  const ino_t before = inodeOf(dir.path() / "Contacts.Dat");
  g_writes = 0;
  platform::setWriteFaultHook(countWrites);
  const Outcome o = import({"--duplicates", "update", "u.csv"});
  platform::setWriteFaultHook(nullptr);
  ASSERT_EQ(o.status, 0) << o.err;
  EXPECT_NE(o.err.find("2 already in the list updated"), std::string::npos) << o.err;
  EXPECT_EQ(inodeOf(dir.path() / "Contacts.Dat"), before) << "written in place, not replaced";
  EXPECT_EQ(tavtest::storedName(dir, 7)[9], "2175550100");
  EXPECT_EQ(tavtest::storedName(dir, 8)[12], "second of two");
  EXPECT_EQ(tavtest::listProblems(), "");
  const std::string newData = readFile("Contacts.Dat");
  const int writes = g_writes;
  ASSERT_GE(writes, 2);

  // A stop (the process killed there) and a failure (a full disk) at every write the file
  // layer's seam sees: the journal's and its removal (the records written in place and the
  // index written beside do not pass the seam).
  int outcomes[2][2] = {};  // [died][new]
  for (const bool dies : {true, false}) {
    for (int n = 1; n <= writes; ++n) {
      SCOPED_TRACE((dies ? "stopped at write " : "failed at write ") + std::to_string(n));
      restoreOld();
      g_writes = 0;
      g_endAt = n;
      if (dies) {
        const pid_t pid = ::fork();
        if (pid == 0) {
          platform::setWriteFaultHook(endAtWrite);
          import({"--duplicates", "update", "u.csv"});
          ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), kEndedAtWrite);
      } else {
        g_failWith = 61;  // the disk full
        platform::setWriteFaultHook(failAtWrite);
        const Outcome failed = import({"--duplicates", "update", "u.csv"});
        platform::setWriteFaultHook(nullptr);
        EXPECT_EQ(failed.status, 2) << failed.err;
        EXPECT_NE(failed.err.find("Contacts."), std::string::npos) << failed.err;
      }
      startAgain();
      const std::string s = state(newData);
      EXPECT_NE(s, "half");
      EXPECT_EQ(tavtest::listProblems(), "");
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "Contacts.Jnl"));
      ++outcomes[dies ? 1 : 0][s == "new" ? 1 : 0];
    }
  }
  // The cut points fall on both sides of the journal: some runs keep the old list, some
  // are finished to the new one.
  for (const int died : {0, 1}) {
    EXPECT_GT(outcomes[died][0], 0);
    EXPECT_GT(outcomes[died][1], 0);
  }

  // A file that also adds a name goes through the whole-list replacement.
  restoreOld();
  dir.write("add.csv", "First,Last,Company\nDee,Dale,\nAnn,Smith,Acme\n");
  ASSERT_EQ(import({"--duplicates", "update", "add.csv"}).status, 0);
  EXPECT_NE(inodeOf(dir.path() / "Contacts.Dat"), before);
  EXPECT_EQ(tavtest::namesOnDisk(dir), 4);
}

TEST_F(ImportUpdate, ARuleMatchingSeveralNamesThenAFailedUpdateLeavesTheListOld) {
  std::filesystem::remove(dir.path() / "Contacts.Dat");
  std::filesystem::remove(dir.path() / "CONTACTS.IDX");
  makeList({name("Ann", "Smith", "Acme", "12345", ""), name("ann", "SMITH", "acme", "", ""),
            name("Cy", "Cole", "", "", "")});
  oldData = readFile("Contacts.Dat");
  oldIndex = readFile("CONTACTS.IDX");
  dir.write("one.csv", "First,Last,Company,Phone\nAnn,Smith,Acme,2175550100\n");
  g_writes = 0;
  g_endAt = 1;
  g_failWith = 61;
  platform::setWriteFaultHook(failAtWrite);
  const Outcome o = import({"--duplicates", "update", "one.csv"});
  platform::setWriteFaultHook(nullptr);
  EXPECT_EQ(o.status, 2) << o.err;
  EXPECT_NE(o.err.find("the same name as 2 names of the list; the first in index order"),
            std::string::npos) << o.err;
  EXPECT_NE(o.err.find("Contacts.Jnl: cannot be written"), std::string::npos) << o.err;
  EXPECT_EQ(readFile("Contacts.Dat"), oldData);
  EXPECT_EQ(readFile("CONTACTS.IDX"), oldIndex);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "Contacts.Jnl"));
  EXPECT_EQ(tavtest::listProblems(), "");
  // Without the failure the first in index order is updated and the other left.
  ASSERT_EQ(import({"--duplicates", "update", "one.csv"}).status, 0);
  const NameFields first = tavtest::storedName(dir, 7), second = tavtest::storedName(dir, 8);
  EXPECT_EQ(first[9].empty() + second[9].empty(), 1) << "one of the two updated";
  EXPECT_EQ(tavtest::listProblems(), "");
}

}  // namespace
}  // namespace tav
