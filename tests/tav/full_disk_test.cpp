// A full disk while a name is saved: both files go back to how they were before the name,
// then the message; the name stays on the screen and a second F2 saves it once.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"
#include "tmpfs_over.h"
#include "platform/error_trap.h"
#include "platform/headless_terminal.h"
#include "platform/machine.h"
#include "platform/write_faults.h"

namespace tav {
namespace {

using tavtest::ListRun;
using tavtest::listProblems;
using tavtest::rowText;

const std::string kAdd = "a \"Zed\" Down \"Zulu\" Down Down \"Company number 99 of many\" F2";
const std::string kMessage =
    "Disk Error (Full or Too Many Files/Directory Entries).  Not saved.  Press a key.";

int g_writes = 0;
int g_failAt = 0;

int failOnce() {
  return ++g_writes == g_failAt ? platform::doserr::kDiskFull : 0;
}

class FullDisk : public testing::ListOnDisk {
 protected:
  void makeFixture(int names) {
    std::vector<NameFields> list;
    for (int i = 0; i < names; ++i) {
      const std::string n = std::to_string(i + 10);
      list.push_back(name("First" + n, "Last" + n, "Company number " + n + " of many", "1" + n,
                          "K" + n));
    }
    makeList(list);
  }

  static bool shown(const std::vector<platform::Frame>& frames, const std::string& text) {
    for (const platform::Frame& f : frames) {
      if (rowText(f, 25).find(text) != std::string::npos) return true;
    }
    return false;
  }
};

// Every write of the save in turn meets a full disk.
TEST_F(FullDisk, EachWriteOfASaveFailingPutsBothFilesBack) {
  makeFixture(6);  // the save splits a node of the company index
  const std::string data = readFile("Contacts.Dat");
  const std::string index = readFile("CONTACTS.IDX");
  const tavtest::IndexEntries companiesBefore = tavtest::indexEntries(dir, 2);
  g_writes = 0;
  g_failAt = 0;
  platform::setWriteFaultHook(failOnce);
  { ListRun count(dir, kAdd + " Esc"); }
  const int writes = g_writes;
  // The first write is the start-up's (the index header), the last the intent's removal
  // once the save is whole.
  for (g_failAt = 2; g_failAt < writes; ++g_failAt) {
    SCOPED_TRACE("write " + std::to_string(g_failAt) + " of " + std::to_string(writes));
    writeFile("Contacts.Dat", data);
    writeFile("CONTACTS.IDX", index);
    g_writes = 0;
    {
      ListRun failed(dir, kAdd + " x");
      ASSERT_TRUE(shown(failed.frames(), kMessage));
      EXPECT_EQ(readFile("Contacts.Dat"), data);
      EXPECT_EQ(readFile("CONTACTS.IDX").size(), index.size());
      EXPECT_EQ(tavtest::indexEntries(dir, 2), companiesBefore);
      EXPECT_EQ(listProblems(), "");
      EXPECT_FALSE(std::filesystem::exists(dir.path() / "Contacts.Jnl"));
      EXPECT_EQ(rowText(failed.last(), 9, 56, 59), "Zulu") << "the name stays on the screen";
    }
    writeFile("Contacts.Dat", data);
    writeFile("CONTACTS.IDX", index);
    g_writes = 0;
    { ListRun retried(dir, kAdd + " x F2 Esc"); }
    EXPECT_EQ(tavtest::namesOnDisk(dir), 7);
    EXPECT_EQ(tavtest::storedName(dir, 13)[2], "Zulu");
    EXPECT_EQ(listProblems(), "");
  }
  platform::setWriteFaultHook(nullptr);
}

// A real small file system: a tmpfs of a few pages over the test's folder, filled up but for
// one page (the intent file's). The data file's new record crosses into a page of its own,
// which is not there.
TEST_F(FullDisk, OnASmallFileSystemTheListStaysSoundAndARetrySaves) {
  tavtest::TmpfsOver small(dir.path(), "128k");
  if (!small.mounted()) GTEST_SKIP() << small.why();
  const testsupport::ScopedCwd inMount(dir.path());
  makeFixture(14);  // 8000 bytes: the 15th record runs from 8000 to 8400, past 8192
  static std::filesystem::path filler;
  filler = dir.path() / "filler";
  {
    std::ofstream fill(filler, std::ios::binary);
    const std::string block(4096, 'f');
    while (fill.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
  }
  std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - 4096);

  // Space comes back once the message has been shown (its beep): the retry has room.
  platform::setWriteFaultHook([]() -> int {
    auto* t = dynamic_cast<platform::HeadlessTerminal*>(&platform::machine().terminal());
    if (t && !t->tones().empty() && t->tones().back().hz == 0 && !filler.empty()) {
      std::filesystem::remove(filler);
      filler.clear();
    }
    return 0;
  });
  {
    ListRun run(dir, kAdd + " x F2 Esc");
    platform::setWriteFaultHook(nullptr);
    ASSERT_TRUE(shown(run.frames(), kMessage));
  }
  EXPECT_TRUE(filler.empty()) << "the save did not meet the full disk";
  EXPECT_EQ(listProblems(), "");
  EXPECT_EQ(tavtest::namesOnDisk(dir), 15);
  EXPECT_EQ(tavtest::storedName(dir, 21)[2], "Zulu");
  for (int r = 7; r <= 20; ++r) {
    EXPECT_EQ(tavtest::storedName(dir, r)[2], "Last" + std::to_string(r + 3));
  }
}

}  // namespace
}  // namespace tav
