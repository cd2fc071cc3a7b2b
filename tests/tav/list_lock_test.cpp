// The list's lock: a second list program is offered read only or quit; read only it browses
// and writes nothing, and the commands that change the list say "read only"; the command-line
// commands wait and then give status 3.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "tav/list/list_lock.h"
#include "tmpfs_over.h"

namespace tav {
namespace {

using tavtest::ListRun;
using tavtest::rowText;

// Holds an exclusive lock on Contacts.Dat, as another list program would, and sets the list
// program or the lock for command-line commands against it. SetUp makes the list and then takes
// the lock. The tests play a row of keys through ListRun and search the frames it recorded, or
// call lockListForCommand and look at its status, lock and message. The last test uses no lock:
// there a read-only mount keeps the list from being changed.
constexpr const char* kReadOnly = "Read only: another TAV is changing this list.  Press a key.";

class ListLock : public testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Jones", "Bolt", "2", "B2")});
    // A failure here ends SetUp, and the test body is then not run, since without this lock it
    // would prove nothing.
    ASSERT_EQ(other.tryLock((dir.path() / "Contacts.Dat").string(), platform::LockKind::Exclusive),
              platform::LockResult::Held);
  }

  // Searches the frames of the whole run, because a text may stand on the screen for only a few
  // keys. The const_cast is there because frames() cannot be called on a const run.
  static bool shown(const ListRun& run, int row, const std::string& text) {
    for (const platform::Frame& f : const_cast<ListRun&>(run).frames()) {
      if (rowText(f, row).find(text) != std::string::npos) return true;
    }
    return false;
  }

  platform::FileLock other;  // the first program's lock
};

TEST_F(ListLock, ASecondProgramIsOfferedReadOnlyOrQuit) {
  // Esc does not answer the box: the frame after the first key still shows it, and only q ends the
  // program.
  ListRun quit(dir, "Esc q");
  EXPECT_TRUE(quit.ended);
  EXPECT_EQ(quit.status, 0);
  EXPECT_EQ(quit.program.endMessage(), "Contacts.Dat is in use by another program.");
  const platform::Frame& box = quit.afterKey(1);
  EXPECT_EQ(rowText(box, 9, 22, 56), "This list is in use by another TAV.");
  EXPECT_EQ(rowText(box, 12, 22, 56), "Press:   [R]ead only   or   [Q]uit ");
  EXPECT_EQ(rowText(box, 14, 22, 35), "[Contacts.Dat]");

  other.release();
  ListRun free(dir, "");
  EXPECT_FALSE(free.program.readOnly) << "a free list is not offered read only";
}

TEST_F(ListLock, ReadOnlyBrowsesAndPrintsButChangesNothing) {
  const std::string data = readFile("Contacts.Dat");
  const std::string index = readFile("CONTACTS.IDX");
  const auto indexTime = std::filesystem::last_write_time(dir.path() / "CONTACTS.IDX");
  // Browse and its edit key, add, the utilities; a search; a range view.
  ListRun run(dir, "r b e x n q a x u x s l \"SMI\" Enter q p l Enter Enter v x");
  EXPECT_TRUE(run.program.readOnly);
  EXPECT_NE(rowText(run.afterKey(2), 1).find("Read Only"), std::string::npos);
  EXPECT_TRUE(shown(run, 9, "Jones")) << "browsing shows the names";
  // This counts frames, not messages, and a message that stays for two frames counts twice, so the
  // test asks for at least three.
  int refusals = 0;
  for (const platform::Frame& f : run.frames()) {
    if (rowText(f, 25).find(kReadOnly) != std::string::npos) ++refusals;
  }
  EXPECT_GE(refusals, 3) << "edit, add and the utilities each say read only";
  EXPECT_EQ(readFile("Contacts.Dat"), data);
  EXPECT_EQ(readFile("CONTACTS.IDX"), index);
  EXPECT_EQ(std::filesystem::last_write_time(dir.path() / "CONTACTS.IDX"), indexTime);
}

TEST_F(ListLock, CommandsWaitForTheListThenGiveStatusThree) {
  std::ostringstream err;
  // The limit of 100 ms makes the refusal come soon; the calls below get their answer at once and
  // leave the wait at its default.
  const ListCommandLock busy =
      lockListForCommand("Contacts", platform::LockKind::Shared, err, std::chrono::milliseconds(100));
  EXPECT_EQ(busy.status, kListInUseStatus);
  EXPECT_FALSE(busy.lock.held());
  EXPECT_NE(err.str().find("Contacts.Dat: the list is in use by another program"),
            std::string::npos)
      << err.str();

  other.release();
  // err still holds the first message, which would spoil the check below that a granted lock says
  // nothing.
  err.str("");
  const ListCommandLock reading = lockListForCommand("Contacts", platform::LockKind::Shared, err);
  EXPECT_EQ(reading.status, 0);
  EXPECT_TRUE(reading.lock.held());
  EXPECT_EQ(err.str(), "");
  // reading is still in scope, so its shared lock is in force while the other program asks for an
  // exclusive one.
  EXPECT_EQ(other.tryLock((dir.path() / "Contacts.Dat").string(), platform::LockKind::Exclusive),
            platform::LockResult::InUse)
      << "the command's shared lock keeps a list program out";

  const ListCommandLock none = lockListForCommand("Nowhere", platform::LockKind::Exclusive, err);
  EXPECT_EQ(none.status, 0) << "a list without a data file needs no lock";
}

// A list on a read-only mount: opened read only, never refused; nothing is written.
class ReadOnlyMount : public testing::ListOnDisk {};

TEST_F(ReadOnlyMount, TheListIsReadAndNothingIsRefusedButChanges) {
  tavtest::TmpfsOver mount(dir.path(), "1m");
  if (!mount.mounted()) GTEST_SKIP() << mount.why();
  {
    // The current directory was entered before the mount and still refers to the directory
    // underneath, so the path is entered again to make the list on the mount.
    const testsupport::ScopedCwd inMount(dir.path());
    makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  }
  // makeList has closed both files by now; a file system cannot be made read only while a file on
  // it is open for writing.
  ASSERT_TRUE(mount.remountReadOnly());
  // A notice that locks are refused here would take the first key; the menu ignores it.
  ListRun run(dir, "x b q a x Q Y");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  EXPECT_TRUE(run.program.readOnly);
  bool sawName = false, refused = false;
  // The name and the refusal appear at different moments, so each is looked for in all frames.
  for (const platform::Frame& f : run.frames()) {
    sawName = sawName || rowText(f, 9).find("Smith") != std::string::npos;
    refused = refused || rowText(f, 25).find("Read only: this list's files cannot be written "
                                             "here.") != std::string::npos;
  }
  EXPECT_TRUE(sawName);
  EXPECT_TRUE(refused);
}

// A FIFO (or a device) where the data file belongs is refused at once, never waited on: the
// open that takes the lock would otherwise wait for a writer that never comes.
TEST(ListLockOnNoFile, AFifoForADataFileIsRefusedAtOnce) {
  testsupport::TempWorkDir dir;
  ASSERT_EQ(::mkfifo((dir.path() / "Z.Dat").c_str(), 0600), 0);
  for (const platform::LockKind kind : {platform::LockKind::Shared, platform::LockKind::Exclusive}) {
    std::ostringstream err;
    const ListCommandLock lock = lockListForCommand("Z", kind, err);
    EXPECT_EQ(lock.status, kListNotAFileStatus);
    EXPECT_EQ(err.str(), "tav: Z.Dat: not a regular file (a list's files are plain files)\n");
    platform::FileLock direct;
    EXPECT_EQ(direct.tryLock((dir.path() / "Z.Dat").string(), kind),
              platform::LockResult::NotSupported);
  }
}

}  // namespace
}  // namespace tav
