// A list program stopped at any moment of a change leaves a list that is sound, or that the
// next start finishes and says so; every name saved before is still there. Each case runs
// the real program in a forked child that ends at a chosen write (as if killed just before
// it) or that is killed with SIGKILL at a random moment, then starts the program again here.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "platform/write_faults.h"

namespace tav {
namespace {

using tavtest::ListRun;
using tavtest::listProblems;
using tavtest::storedName;

constexpr int kEndedAtWrite = 77;
const std::string kLeave = " Idle q Idle q y";

int g_writes = 0;
int g_endAt = 0;

int endAtWrite() {
  if (++g_writes == g_endAt) ::_exit(kEndedAtWrite);
  return 0;
}

int countWrites() {
  ++g_writes;
  return 0;
}

// Runs keys in a child process; its endAt-th write (0: none) does not happen, the child
// ends there. The child's exit status.
int runInChild(const testsupport::TempDir& dir, const std::string& keys, int endAt) {
  const pid_t pid = ::fork();
  if (pid == 0) {
    g_writes = 0;
    g_endAt = endAt;
    platform::setWriteFaultHook(endAtWrite);
    { ListRun run(dir, keys); }
    ::_exit(0);
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class CrashSafety : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    // Long companies, so that an index holds several leaves and a save can split one.
    for (int i = 0; i < 6; ++i) {
      const std::string n = std::to_string(i + 10);
      fixture_.push_back(name("First" + n, "Last" + n,
                              "Company number " + n + " of a long list of firms", "1" + n,
                              "K" + n));
    }
    makeList(fixture_);
    dataBefore_ = readFile("Contacts.Dat");
    indexBefore_ = readFile("CONTACTS.IDX");
  }

  void restoreFixture() {
    std::filesystem::remove(dir.path() / "Contacts.Jnl");
    std::filesystem::remove(dir.path() / "CONTACTS~.IDX");
    writeFile("Contacts.Dat", dataBefore_);
    writeFile("CONTACTS.IDX", indexBefore_);
  }

  // Writes the whole run makes, counted here without stopping it; grew: whether the index
  // took new nodes (a split).
  int writesOf(const std::string& keys, bool& grew) {
    g_writes = 0;
    platform::setWriteFaultHook(countWrites);
    { ListRun run(dir, keys); }
    platform::setWriteFaultHook(nullptr);
    const int n = g_writes;
    grew = readFile("CONTACTS.IDX").size() > indexBefore_.size();
    restoreFixture();
    return n;
  }

  // After a stop: sound, or repaired by the next start with its notice; the fixture's
  // names (all but the one the change was about) as they were.
  void expectSoundAfterNextStart(int changedRecord, const std::string& what) {
    const bool soundAsLeft = listProblems().empty();
    const bool intentLeft = std::filesystem::exists(dir.path() / "Contacts.Jnl");
    EXPECT_TRUE(soundAsLeft || intentLeft) << what << ": unsound and nothing to repair it\n"
                                           << listProblems();
    {
      ListRun next(dir, "x" + kLeave);
      if (intentLeft) {
        bool told = false;
        for (const platform::Frame& f : next.frames()) {
          told = told || tavtest::rowText(f, 9, 22, 56) == "The list's last change was cut off.";
        }
        EXPECT_TRUE(told) << what << ": the repair is not told";
      }
    }
    EXPECT_EQ(listProblems(), "") << what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "Contacts.Jnl")) << what;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "CONTACTS~.IDX")) << what;
    for (std::size_t i = 0; i < fixture_.size(); ++i) {
      const int record = static_cast<int>(i) + 7;
      if (record == changedRecord) continue;
      EXPECT_EQ(storedName(dir, record)[4], fixture_[i][4]) << what << ": record " << record;
    }
  }

  std::vector<NameFields> fixture_;
  std::string dataBefore_;
  std::string indexBefore_;
};

TEST_F(CrashSafety, EveryWriteOfEveryChangeCanBeTheLast) {
  struct Case {
    const char* what;
    std::string keys;
    int changedRecord;  // the record the change is about (0: a new one)
    bool splits;        // the change splits an index node
  };
  const Case cases[] = {
      {"add", "a \"Zed\" Down \"Zulu\" Down Down \"Company number 99 of a long list of\" F2 Esc", 0, true},
      {"edit", "b e Down \"Q\" Down Down \"X\" F2 Esc", 7, false},
      {"delete", "b e F3 y Esc", 7, false},
      {"duplicate", "a F2 Esc Idle a F8 F2 Esc", 0, false},
      {"re-create the index", "U R \"Y\" Enter Idle*20 Q", 0, false},
  };
  for (const Case& c : cases) {
    bool grew = false;
    const int writes = writesOf(c.keys + kLeave, grew);
    ASSERT_GT(writes, 3) << c.what;
    if (c.splits) {
      EXPECT_TRUE(grew) << c.what << " splits no node: the case shows less";
    }
    for (int n = 1; n <= writes; ++n) {
      const std::string what = std::string(c.what) + ", stopped before write " +
                               std::to_string(n) + " of " + std::to_string(writes);
      ASSERT_EQ(runInChild(dir, c.keys + kLeave, n), kEndedAtWrite) << what;
      expectSoundAfterNextStart(c.changedRecord, what);
      restoreFixture();
    }
  }
}

// Real kills at random moments: the child is sent SIGKILL while it saves name after name
// (or re-creates the index), at a random time after its start-up; a kill that found a change
// under way (its intent file or the re-creation's copy left) counts, until enough have.
int g_startedFd = -1;

// Every write from the second on (the start-up writes once, the index header) is told
// through the pipe, so that the parent knows when the changes begin and, in a dry run, when
// they end.
int tellWrite() {
  if (++g_writes >= 2 && ::write(g_startedFd, "!", 1) != 1) g_startedFd = -1;
  return 0;
}

// Forks a child that runs keys; returns its pid once its changes have begun, and the read end
// of its pipe in fd.
pid_t startChild(const testsupport::TempDir& dir, const std::string& keys, int& fd) {
  int fds[2];
  if (::pipe(fds) != 0) return -1;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(fds[0]);
    ::signal(SIGPIPE, SIG_IGN);
    g_writes = 0;
    g_startedFd = fds[1];
    platform::setWriteFaultHook(tellWrite);
    { ListRun run(dir, keys); }
    ::_exit(0);
  }
  ::close(fds[1]);
  char c = 0;
  while (::read(fds[0], &c, 1) < 0 && errno == EINTR) {
  }
  fd = fds[0];
  return pid;
}

// The time from now to the last write the child tells (its pipe read to the end).
std::chrono::microseconds untilLastWrite(int fd) {
  const auto t0 = std::chrono::steady_clock::now();
  auto last = t0;
  char c = 0;
  for (;;) {
    const ssize_t n = ::read(fd, &c, 1);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    last = std::chrono::steady_clock::now();
  }
  ::close(fd);
  return std::chrono::duration_cast<std::chrono::microseconds>(last - t0);
}

int waitFor(pid_t pid) {
  int status = 0;
  ::waitpid(pid, &status, 0);
  return status;
}

TEST_F(CrashSafety, KilledAtRandomMomentsTheListIsSoundAfterTheNextStart) {
  std::string adds;
  for (int i = 1; i <= 6; ++i) {
    adds += "a \"Z" + std::to_string(i) + "\" Down \"Zulu" + std::to_string(i) + "\" F2 Esc Idle ";
  }
  struct Case {
    const char* what;
    std::string keys;
    const char* underWay;  // the file a change under way leaves
    int wanted;
  };
  const Case cases[] = {
      {"saving names", adds, "Contacts.Jnl", 30},
      {"re-creating the index", "U R \"Y\" Enter Idle*20 Q", "CONTACTS~.IDX", 10},
  };
  std::mt19937 random(12345);
  for (const Case& c : cases) {
    // How long the changes of a whole run take, so that the kills spread over them.
    int fd = -1;
    const pid_t dry = startChild(dir, c.keys + kLeave, fd);
    const std::chrono::microseconds runTime = untilLastWrite(fd);
    ASSERT_EQ(waitFor(dry), 0);
    restoreFixture();
    int hits = 0;
    for (int attempt = 0; attempt < 10 * c.wanted && hits < c.wanted; ++attempt) {
      const pid_t pid = startChild(dir, c.keys + kLeave, fd);
      std::uniform_int_distribution<long> delay(0, runTime.count());
      ::usleep(static_cast<useconds_t>(delay(random)));
      ::kill(pid, SIGKILL);
      waitFor(pid);
      ::close(fd);
      if (std::filesystem::exists(dir.path() / c.underWay)) ++hits;
      const std::string what = std::string(c.what) + ", kill " + std::to_string(attempt);
      expectSoundAfterNextStart(0, what);
      // The names the run saved are a run of Z1, Z2, ... each whole: none lost on the way.
      const int names = tavtest::namesOnDisk(dir);
      const int first = kFirstNameRecord + static_cast<int>(fixture_.size());
      for (int r = first; r < names + kFirstNameRecord; ++r) {
        EXPECT_EQ(storedName(dir, r)[2], "Zulu" + std::to_string(r - first + 1)) << what;
      }
      restoreFixture();
    }
    EXPECT_EQ(hits, c.wanted) << c.what << ": too few kills landed while a change was under way";
  }
}

}  // namespace
}  // namespace tav
