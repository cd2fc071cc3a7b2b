// An import held in the window after it has renamed the new data file over the list and
// before the index follows: the list stays locked all through it, so a second import started
// there waits for the first, and a list program started there is offered read only and
// writes nothing; afterwards every name of both imports is in the list, which is sound.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iostream>
#include <sstream>

#include "../list_fixture.h"
#include "../list_run.h"
#include "platform/write_faults.h"
#include "tav/commands/interchange_commands.h"
#include "tav/list/list_check.h"
#include "tav/list/list_lock.h"

namespace tav {
namespace {

int readyPipe[2];
int goPipe[2];

// The held import's disk-step hook: before the index's rename (the data file's is made), it
// tells the test and waits for its word.
void holdBeforeTheIndexRename(platform::DiskStep step, int /*fd*/, const char* path) {
  if (step != platform::DiskStep::Rename || path == nullptr) return;
  const std::string from = path;
  const std::string tail = ".IDX.new";
  if (from.size() < tail.size() || from.compare(from.size() - tail.size(), tail.size(), tail) != 0) {
    return;
  }
  char c = 'r';
  if (::write(readyPipe[1], &c, 1) != 1) _exit(90);
  if (::read(goPipe[0], &c, 1) != 1) _exit(91);
}

// tav --import file in a child process; its pid.
pid_t importInAChild(const std::string& file, bool held) {
  const pid_t child = fork();
  if (child != 0) return child;
  std::ofstream devnull("/dev/null");
  std::cerr.rdbuf(devnull.rdbuf());
  if (held) platform::setDiskStepHook(holdBeforeTheIndexRename);
  std::string a0 = "tav", a1 = "--import", a2 = file;
  char* argv[] = {a0.data(), a1.data(), a2.data()};
  _exit(importCommand(3, argv));
}

int exitStatusOf(pid_t child) {
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

class ImportWindow : public testing::ListOnDisk {};

TEST_F(ImportWindow, TheListStaysLockedBetweenTheRenames) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  writeFile("first.csv", "First & MI,Last\r\nCy,Held\r\n");
  writeFile("second.csv", "First & MI,Last\r\nDi,Waiting\r\n");
  ASSERT_EQ(::pipe(readyPipe), 0);
  ASSERT_EQ(::pipe(goPipe), 0);
  const pid_t first = importInAChild("first.csv", true);
  ASSERT_GT(first, 0);
  char c = 0;
  ASSERT_EQ(::read(readyPipe[0], &c, 1), 1) << "the import reached its index rename";

  // The list's name now stands for the new data file, and the import holds it.
  std::ostringstream err;
  EXPECT_EQ(lockListForCommand("Contacts", platform::LockKind::Exclusive, err,
                               std::chrono::milliseconds(0))
                .status,
            kListInUseStatus);
  const pid_t second = importInAChild("second.csv", false);
  ASSERT_GT(second, 0);
  const std::string data = readFile("Contacts.Dat");
  const std::string index = readFile("CONTACTS.IDX");
  {
    tavtest::ListRun run(dir, "r");
    EXPECT_TRUE(run.program.readOnly) << "offered read only, and taken";
  }
  EXPECT_EQ(readFile("Contacts.Dat"), data) << "the program in the window wrote nothing";
  EXPECT_EQ(readFile("CONTACTS.IDX"), index);

  ASSERT_EQ(::write(goPipe[1], "g", 1), 1);
  EXPECT_EQ(exitStatusOf(first), 0);
  EXPECT_EQ(exitStatusOf(second), 0) << "the second import waited for the first and went on";
  for (int fd : {readyPipe[0], readyPipe[1], goPipe[0], goPipe[1]}) ::close(fd);

  const std::string after = readFile("Contacts.Dat");
  for (const char* last : {"Smith", "Held", "Waiting"}) {
    EXPECT_NE(after.find(last), std::string::npos) << last << " is in the list";
  }
  std::ostringstream out;
  EXPECT_EQ(checkList("Contacts", out), 0) << out.str();
}

}  // namespace
}  // namespace tav
