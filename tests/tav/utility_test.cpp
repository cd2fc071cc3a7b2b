// The utilities of the list program: re-creating the index from the data file (a sound index,
// one that lacks names, a damaged one, an empty list, an abort, the question answered with
// anything but Y, a missing data file) and customising the phone and mail-code masks (saved
// into the header and read back by the next run, refused without an input position, left
// with F10, N or nothing saved).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "list_fixture.h"
#include "list_run.h"
#include "tav/list/list_check.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;
using tav::NameFields;

const std::string kDot = "\xFA";
std::string dots(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += kDot;
  return s;
}

// The re-create question answered Y, no key while the names are done, the utility menu left.
const std::string kRecreate = "U R \"Y\" Enter Idle*20 Q";

class UtilityTest : public tav::testing::ListOnDisk {
 protected:
  // A name written into the data file only, as if its keys had never reached the index.
  void addNameWithoutKeys(const NameFields& n) {
    tav::ListSettings s;
    tav::ListFile data;
    data.open(s);
    ++s.NAMECOUNT;
    data.PUTHDR(s);
    tav::writeName(data, n, s.NAMECOUNT + 6);
    data.close();
  }

  static int check(std::string& report) {
    std::ostringstream out;
    const int status = tav::checkList("Contacts", out);
    report = out.str();
    return status;
  }

  // The entries of one index in order, as (key, record).
  static std::vector<std::pair<std::string, int>> entries(int ain) {
    newbpt::Engine idx;
    idx.MULTKEY = 1;
    std::vector<std::pair<std::string, int>> out;
    std::string file = "Contacts", op = "O", key, ikey, nkey;
    int locate = 0, status = 0, record = 0;
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    idx.AIN = ain;
    op = "F";
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    for (int guard = 0; locate != 0 && guard < 1000; ++guard) {
      out.emplace_back(key, record);
      op = "N";
      idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    }
    op = "C";
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    return out;
  }

  void expectStartEntriesInAllFive() {
    for (int i = 1; i <= 5; ++i) {
      const auto e = entries(i);
      EXPECT_NE(std::find(e.begin(), e.end(), std::make_pair(std::string("--999"), 0)), e.end())
          << i;
    }
  }

  const std::vector<NameFields> names_ = {
      name("Ann", "Smith", "Acme", "12345", "A1"),
      name("Bob", "Jones", "Bolt Works", "54321", "B2"),
      name("Cy", "Adams", "", "", ""),
  };
};

TEST_F(UtilityTest, RecreatingPutsEveryNamesKeysInAndLeavesTheDataFileAsItWas) {
  makeList({names_[0], names_[1]});
  addNameWithoutKeys(names_[2]);
  std::string report;
  ASSERT_EQ(check(report), 1) << "the third name's keys are missing before";
  const std::string datBefore = readFile("Contacts.Dat");

  // A key pressed during the run pauses it on the first name; C goes on.
  ListRun run(dir, "U R \"y\" Enter 'x' C Idle*5 Q");
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.program.list.NAMECOUNT, 3);
  EXPECT_EQ(run.program.index.AIN, 1);
  EXPECT_TRUE(run.program.index.isOpen());
  EXPECT_TRUE(run.program.data.isOpen());

  // The pause: the first name's four keys with its number, the question on row 25.
  const auto& frames = run.frames();
  const platform::Frame* pause = nullptr;
  for (const auto& f : frames) {
    if (rowText(f, 25).find("[C]ontinue") != std::string::npos) pause = &f;
  }
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(rowText(*pause, 9, 20, 57), "Updating Contacts.IDX.  Just a moment.");
  const std::string count = " 1  of 3 ";
  EXPECT_EQ(rowText(*pause, 11, 10, 68), "SMITH" + std::string(45, ' ') + count);
  EXPECT_EQ(rowText(*pause, 12, 10, 68), "ACME" + std::string(46, ' ') + count);
  EXPECT_EQ(rowText(*pause, 13, 10, 68), "12345" + std::string(45, ' ') + count);
  EXPECT_EQ(rowText(*pause, 14, 10, 68), "A1" + std::string(48, ' ') + count);

  EXPECT_EQ(readFile("Contacts.Dat"), datBefore);
  EXPECT_EQ(check(report), 0) << report;
  // The utility menu came back after the run, then the main menu.
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
  const auto last = entries(1);
  ASSERT_EQ(last.size(), 4u);
  EXPECT_EQ(last[1], std::make_pair(std::string("ADAMS"), 9));
}

TEST_F(UtilityTest, RecreatingASoundIndexKeepsEveryEntry) {
  makeList(names_);
  std::vector<std::vector<std::pair<std::string, int>>> before;
  for (int i = 1; i <= 5; ++i) before.push_back(entries(i));
  ListRun run(dir, kRecreate);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(entries(i), before[static_cast<std::size_t>(i - 1)]) << i;
  std::string report;
  EXPECT_EQ(check(report), 0) << report;
}

TEST_F(UtilityTest, DeletedNamesAreIndexedByTheirDeletedKey) {
  makeList({});
  NameFields deleted;
  deleted[10] = "Deleted";
  addNameWithoutKeys(deleted);
  ListRun run(dir, kRecreate);
  const auto keys = entries(4);
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[1], std::make_pair(std::string("DELETED"), 7));
  // Empty last name, company and zip: a key of just the record bytes, before the start entry.
  for (int i = 1; i <= 3; ++i) EXPECT_EQ(entries(i).front(), std::make_pair(std::string(), 7)) << i;
  std::string report;
  EXPECT_EQ(check(report), 0) << report;
}

TEST_F(UtilityTest, AnEmptyListGetsAnIndexOfTheStartEntries) {
  for (const bool indexDeleted : {false, true}) {
    SCOPED_TRACE(indexDeleted);
    testsupport::HeadlessMachine forTheFiles;
    makeList({});
    if (indexDeleted) fs::remove(dir.path() / "CONTACTS.IDX");
    const std::string datBefore = readFile("Contacts.Dat");
    ListRun run(dir, kRecreate);
    EXPECT_EQ(run.program.list.NAMECOUNT, 0);
    EXPECT_EQ(readFile("Contacts.Dat"), datBefore);
    expectStartEntriesInAllFive();
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(entries(i).size(), 1u) << i;
    std::string report;
    EXPECT_EQ(check(report), 0) << report;
  }
}

TEST_F(UtilityTest, ADamagedIndexIsMadeAgainFromTheDataFile) {
  struct Case {
    std::string what;
    std::function<void(std::string&)> damage;
    std::string firstKeys;  // the start-up's notice (damage, no index) needs a key
  };
  const std::vector<Case> cases = {
      {"cut short", [](std::string& b) { b.resize(b.size() - 300); }, "Enter "},
      {"no index at all", [](std::string& b) { b.assign(3000, '\xAB'); }, "Enter "},
      {"a node overwritten",
       [](std::string& b) { std::fill(b.begin() + 256, b.begin() + 512, '\x7F'); }, "Enter "},
      {"a root outside the file", [](std::string& b) { b[28] = '\x70'; }, "Enter "},
      {"empty", [](std::string& b) { b.clear(); }, "Enter "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir fresh;
    testsupport::ScopedCwd inFresh(fresh.path());
    testsupport::HeadlessMachine forTheFiles;
    makeList(names_);
    std::string idx = fresh.read("CONTACTS.IDX");
    c.damage(idx);
    fresh.write("CONTACTS.IDX", idx);
    const std::string datBefore = fresh.read("Contacts.Dat");
    {
      ListRun run(fresh, c.firstKeys + kRecreate);
      EXPECT_FALSE(run.ended);
      EXPECT_FALSE(run.program.index.damaged());
      EXPECT_EQ(fresh.read("Contacts.Dat"), datBefore);
      std::string report;
      EXPECT_EQ(check(report), 0) << report;
      expectStartEntriesInAllFive();
      EXPECT_EQ(fs::file_size(fresh.path() / "CONTACTS.IDX") % 256, 0u);
    }
    // The next start finds it sound.
    ListRun again(fresh, "");
    EXPECT_FALSE(again.program.index.damaged());
    EXPECT_EQ(rowText(again.last(), 25), menuRow());
  }
}

TEST_F(UtilityTest, AnAbortLeavesTheNamesDoneSoFar) {
  makeList({});
  for (const NameFields& n : names_) addNameWithoutKeys(n);
  // The first name done, then a key and Q.
  ListRun run(dir, "U R \"Y\" Enter 'x' Q Q");
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
  const auto last = entries(1);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[1], std::make_pair(std::string("SMITH"), 7));
  EXPECT_TRUE(run.program.index.isOpen());
  EXPECT_EQ(run.program.index.AIN, 1);
}

TEST_F(UtilityTest, AnythingButYLeavesTheIndexUntouched) {
  makeList({});
  addNameWithoutKeys(names_[0]);
  const std::string idxBefore = readFile("CONTACTS.IDX");
  for (const std::string answer : {"\"N\" Enter", "Esc", "\"yes\" Enter", "Enter", "\"Y\" Esc"}) {
    SCOPED_TRACE(answer);
    ListRun run(dir, "U R " + answer + " Q");
    EXPECT_EQ(rowText(run.last(), 25), menuRow());
    // Only the header's last-open date and time may differ: the files were not reopened.
    EXPECT_EQ(readFile("CONTACTS.IDX").substr(18), idxBefore.substr(18));
  }
  // The question itself, after its beep.
  ListRun run(dir, "U R");
  EXPECT_EQ(rowText(run.last(), 9, 20, 57), "[Re-Create Index] Are You Sure? (Y/N) ");
  EXPECT_EQ(run.last().cursor.col, 58);
  EXPECT_EQ(run.tones().back().hz, 0);
}

TEST_F(UtilityTest, EscAndEnterInTheUtilityMenuAskAgain) {
  makeList({});
  ListRun run(dir, "U Esc Enter");
  ASSERT_GE(run.frames().size(), 3u);
  const auto& f = run.last();
  EXPECT_EQ(rowText(f, 6, 31, 48), "Would you like to:");
  EXPECT_NE(rowText(f, 10).find("[R]ecreate or Create the Index"), std::string::npos);
  EXPECT_NE(rowText(f, 12).find("[F]ormat Phone/Mail Codes"), std::string::npos);
}

TEST(UtilityMissingData, RecreatingWithoutADataFileSaysSoAndLeavesTheIndex) {
  testsupport::TempDir dir;
  testsupport::ScopedCwd cwd(dir.path());
  testsupport::HeadlessMachine hm("R 'x' Q");
  tav::ListProgram program({}, RunOptions::missingDesigner());
  hm.run([&] {
    program.startUp();
    fs::remove(dir.path() / "Contacts.Dat");
    program.UTILITY();
  });
  const auto& frames = hm.terminal().frames();
  ASSERT_EQ(frames.size(), 3u);
  EXPECT_EQ(rowText(frames[1], 12, 9, 70),
            "│[Contacts.DAT] Not Found - Can't Create Index.  Press a key.│");
  EXPECT_EQ(hm.terminal().tones().back().hz, 0);
  program.closeAllFiles();
  EXPECT_FALSE(fs::exists(dir.path() / "Contacts.Dat"));
}

// ---- the masks ----

class MasksTest : public UtilityTest {
 protected:
  std::string headerMasks() { return readFile("Contacts.Dat").substr(24, 26); }
};

TEST_F(MasksTest, TypedMasksAreSavedAndReadBackByTheNextRun) {
  makeList({});
  // Fifteen characters, thirteen input positions: as many as a record's phone field holds.
  const std::string phone = dots(6) + "-" + dots(6) + "-" + dots(1);
  const std::string before = readFile("Contacts.Dat");
  {
    ListRun run(dir, "U F Ctrl-Home \"|||-|||\" Enter Ctrl-Home \"||||||-||||||-|\" Enter Y Q");
    EXPECT_EQ(run.program.list.MAILMASK, dots(3) + "-" + dots(3));
    EXPECT_EQ(run.program.list.PHONEMASK, phone);
    EXPECT_EQ(rowText(run.last(), 25), menuRow());
  }
  EXPECT_EQ(headerMasks(), phone + dots(3) + "-" + dots(3) + "    ");
  // The rest of the file is as it was.
  const std::string after = readFile("Contacts.Dat");
  ASSERT_EQ(after.size(), before.size());
  EXPECT_EQ(after.substr(50), before.substr(50));
  EXPECT_EQ(after.substr(8, 10), before.substr(8, 10));

  ListRun again(dir, "");
  EXPECT_EQ(again.program.list.MAILMASK, dots(3) + "-" + dots(3));
  EXPECT_EQ(again.program.list.PHONEMASK, phone);
}

TEST_F(MasksTest, APhoneMaskWithMoreInputPositionsThanTheRecordHoldsIsRefused) {
  makeList({});
  const std::string before = readFile("Contacts.Dat");
  ListRun run(dir, "U F Enter Ctrl-Home \"|||||||||||||||\" Enter");
  EXPECT_NE(rowText(run.last(), 25).find("A phone has 13 '|' at most."), std::string::npos)
      << rowText(run.last(), 25);
  EXPECT_EQ(readFile("Contacts.Dat"), before);
}

TEST_F(MasksTest, TheScreenShowsTheMasksInTheirBoxes) {
  makeList({});
  ListRun run(dir, "U F");
  const auto& f = run.last();
  EXPECT_EQ(rowText(f, 6, 11, 44), "┌[Customize Mail & Phone Formats]─");
  EXPECT_EQ(rowText(f, 7, 14, 66), "Press '|' where valid input should go.  Use spaces or");
  EXPECT_EQ(rowText(f, 11, 14, 61), "Maximum # Characters:    Mail (11)    Phone (15)");
  EXPECT_EQ(rowText(f, 12, 12, 68), std::string() + [] {
    std::string s;
    for (int i = 0; i < 57; ++i) s += "─";
    return s;
  }());
  EXPECT_EQ(rowText(f, 14, 22, 30), "Mail Code");
  EXPECT_EQ(rowText(f, 14, 49, 59), "·····-···· ");
  EXPECT_EQ(rowText(f, 18, 22, 26), "Phone");
  EXPECT_EQ(rowText(f, 18, 45, 59), "(···) ···-···· ");
  EXPECT_EQ(rowText(f, 20, 12, 39), "[F10] = Quit - Nothing Saved");
  EXPECT_EQ(f.attr(14, 49), 15);  // the field being edited
  EXPECT_EQ(f.attr(18, 45), 112);
  EXPECT_EQ(f.attr(7, 14), 112);
  EXPECT_EQ(f.cursor.row, 14);
  EXPECT_EQ(f.cursor.col, 49);
}

TEST_F(MasksTest, AMaskWithoutInputPositionsIsRefusedAndEditedAgain) {
  makeList({});
  const std::string before = readFile("Contacts.Dat");
  ListRun run(dir, "U F Ctrl-Home \"12345\" Enter Enter");
  const auto& f = run.last();
  EXPECT_EQ(rowText(f, 25, 6, 74),
            "Invalid Format(s):  No '|' found.  Start over, or press [F10] to exit");
  EXPECT_EQ(run.tones().back().hz, 50);
  EXPECT_EQ(run.tones().back().ticks, 2);
  // Started over from the stored masks.
  EXPECT_EQ(rowText(f, 14, 49, 59), "·····-···· ");
  EXPECT_EQ(f.cursor.row, 14);
  EXPECT_EQ(readFile("Contacts.Dat"), before);
}

TEST_F(MasksTest, NothingIsSavedUnlessYIsAnswered) {
  makeList({});
  const std::string before = readFile("Contacts.Dat");
  const std::string typed = "Ctrl-Home \"|||\" Enter Ctrl-Home \"||||\" ";
  for (const std::string keys : {
           "F10",                                      // F10 in the mail code
           "Ctrl-Home \"|||\" Enter F10",               // F10 in the phone
           "Ctrl-Home \"|||\" Enter Ctrl-Home \"||||\" Enter N",  // N at the question
           "Ctrl-Home \"|||\" Esc Ctrl-Home \"||||\" Esc Esc F10 N",  // Esc asks again
       }) {
    SCOPED_TRACE(keys);
    ListRun run(dir, "U F " + keys + " Q");
    EXPECT_EQ(rowText(run.last(), 25), menuRow());
    EXPECT_EQ(run.program.list.MAILMASK, dots(5) + "-" + dots(4));
    EXPECT_EQ(run.program.list.PHONEMASK, "(" + dots(3) + ") " + dots(3) + "-" + dots(4));
    EXPECT_EQ(readFile("Contacts.Dat"), before);
  }
  // Esc in a field ends it as Enter does; the question then waits.
  ListRun run(dir, "U F " + typed + "Esc");
  EXPECT_EQ(rowText(run.last(), 25, 13, 66),
            "Do You Want to Save These?   Press:  [Y]es or [N]o  -►");
}

}  // namespace
}  // namespace tavtest
