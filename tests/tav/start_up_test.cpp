// The list program's start: the list name from the command line, the colours, a new list, an
// existing one, one of the old format, a missing list named on the command line, a damaged
// index, the printer codes, the title bar and the menu.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>

#include "list_fixture.h"
#include "list_run.h"
#include "tav/list/clean_end.h"
#include "tav/list/list_check.h"

namespace tavtest {
namespace {

namespace fs = std::filesystem;

// The row text is compared by screen column, so the padding is counted in characters, not bytes:
// 32 up to the closing bracket, 47 blanks and the right bar make 80, although each bar takes three
// bytes in UTF-8.
const std::string kTitle = "│Zor Form Master  (TAV    V 2.0)" + std::string(47, ' ') + "│";

// The record-0 start entry that every index of a new file holds.
void expectStartEntries(const std::string& listName) {
  newbpt::Engine idx;
  // MULTKEY is set before the open here, as it is wherever these tests open an index themselves;
  // the five indexes in the one file are then chosen through AIN.
  idx.MULTKEY = 1;
  std::string file = listName, op = "O", key, ikey, nkey;
  int locate = 0, status = 0, record = 0;
  idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
  for (int i = 1; i <= 5; ++i) {
    idx.AIN = i;
    // "F" must land on the start entry, key --999 with record 0. "N" must then find nothing after
    // it, which shows as locate 0. A stray key in any of the five indexes would make that second
    // call succeed.
    op = "F";
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    EXPECT_EQ(key, "--999") << i;
    EXPECT_EQ(record, 0) << i;
    op = "N";
    idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
    EXPECT_EQ(locate, 0) << "index " << i << " holds only the start entry";
  }
  op = "C";
  idx.IDXCALL(file, op, locate, status, key, record, ikey, nkey);
}

TEST(ListName, FromTheCommandLine) {
  struct Case {
    std::vector<std::string> args;
    std::string name;
  };
  // The expected names fit joining the arguments with one blank, putting two blanks in place of
  // the first switch and trimming the ends. "Two /M /M" so keeps one blank, two for the switch and
  // one more, which gives the four blanks before the /M that stays.
  const std::vector<Case> cases = {
      {{}, ""},
      {{"/M"}, ""},
      {{"/m"}, ""},
      {{"/M", "Clients"}, "Clients"},
      {{"Clients", "/M"}, "Clients"},
      {{"Clients"}, "Clients"},
      {{"  "}, ""},
      {{"A:\\LISTS\\Club"}, "A:\\LISTS\\Club"},
      {{"Two", "/M", "/M"}, "Two    /M"},  // only the first switch is taken out
  };
  for (const Case& c : cases) {
    EXPECT_EQ(tav::ListProgram::listNameFromArgs(c.args), c.name) << ::testing::PrintToString(c.args);
  }
}

TEST(StartUp, FirstStartCreatesContactsWithoutAskingAndShowsTheMenu) {
  testsupport::TempDir dir;
  // No keys are given, so the run stops at the first wait for a key. That is why ended is false
  // and the last frame is the screen left in front of the user.
  ListRun run(dir, "");
  EXPECT_FALSE(run.ended);
  ASSERT_EQ(run.frames().size(), 1u) << "the first key wait is the menu's";
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 1), kTitle);
  for (int c = 1; c <= 80; ++c) EXPECT_EQ(f.attr(1, c), 112) << c;
  for (int r = 2; r <= 24; ++r) {
    EXPECT_EQ(rowText(f, r), std::string(80, ' ')) << r;
    // ASSERT stops at the first wrong cell; with EXPECT a wrong background would report up to 23 x
    // 80 = 1840 cells. 31 is the normal attribute that the colour cases below expect for kinds 7
    // and 3.
    for (int c = 1; c <= 80; ++c) ASSERT_EQ(f.attr(r, c), 31) << r << "," << c;
  }
  EXPECT_EQ(rowText(f, 25), menuRow());
  // These four cells pin both edges of the menu's 112 stretch: it begins at column 2 and ends at
  // column 77, with 119 on either side.
  EXPECT_EQ(f.attr(25, 1), 119);
  EXPECT_EQ(f.attr(25, 2), 112);
  EXPECT_EQ(f.attr(25, 77), 112);
  EXPECT_EQ(f.attr(25, 78), 119);

  // Names begin at record 7, so a list without names is the six records before it, 400 bytes each:
  // 2400 bytes.
  EXPECT_EQ(fs::file_size(dir.path() / "Contacts.Dat"), 6u * 400u);
  EXPECT_TRUE(fs::exists(dir.path() / "CONTACTS.IDX"));
  EXPECT_EQ(run.program.list.NAMECOUNT, 0);
  EXPECT_EQ(run.program.list.PHONEMASK, tav::defaultPhoneMask());
  EXPECT_EQ(run.program.index.AIN, 1);
  EXPECT_EQ(run.program.index.MULTKEY, 1);
  EXPECT_TRUE(run.tones().empty()) << "no question, no box";
  // The new index is read back by a separate engine, so this checks what reached the disk and not
  // what the running program holds in memory.
  expectStartEntries("Contacts");
  std::ostringstream report;
  EXPECT_EQ(tav::checkList("Contacts", report), 0) << report.str();
}

class ExistingList : public tav::testing::ListOnDisk {};

TEST_F(ExistingList, IsOpenedAsItIsWithItsNamesAndIndex) {
  makeList({name("Ann", "Baker", "Acme", "12345", "K1"), name("Bob", "Carter", "", "", "")});
  // Taken before the start, so that a write to the data file while opening it would show. The
  // index is not compared in this way, because a start writes the date and time of the open into
  // it.
  const std::string datBefore = readFile("Contacts.Dat");
  ListRun run(dir, "");
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
  EXPECT_TRUE(run.program.data.isOpen());
  EXPECT_TRUE(run.program.index.isOpen());
  EXPECT_FALSE(run.program.index.damaged());
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
  EXPECT_EQ(readFile("Contacts.Dat"), datBefore);
}

TEST(StartUp, ColoursFromTheDisplayKindAndSlashM) {
  struct Case {
    int vidType;
    std::vector<std::string> args;
    int normal, reverse, high;
  };
  // Kinds 7 and 3 give the colour set unless /M, in either case, forces the monochrome one. Kinds
  // 2 and 1 are monochrome already, so /M changes nothing for kind 2.
  const std::vector<Case> cases = {
      {7, {}, 31, 113, 27},     {3, {}, 31, 113, 27},      {7, {"/M"}, 15, 112, 7},
      {7, {"/m"}, 15, 112, 7},  {2, {}, 15, 112, 7},       {1, {}, 15, 112, 7},
      {2, {"/M"}, 15, 112, 7},
  };
  for (const Case& c : cases) {
    // Each case needs an empty folder of its own; in a shared one, the Contacts.Dat of an earlier
    // case would satisfy the check at the end of the loop.
    testsupport::TempDir dir;
    RunOptions o;
    o.vidType = c.vidType;
    o.args = c.args;
    ListRun run(dir, "", o);
    EXPECT_EQ(run.program.colours.NORMATTR(), c.normal) << c.vidType;
    EXPECT_EQ(run.program.colours.REVATTR(), c.reverse) << c.vidType;
    EXPECT_EQ(run.program.colours.HIATTR(), c.high) << c.vidType;
    // A cell in the empty middle of the screen shows that the normal attribute was really painted
    // and not just worked out.
    EXPECT_EQ(run.last().attr(12, 40), c.normal) << c.vidType;
    EXPECT_EQ(run.program.list.LISTNAME, "Contacts");
    // "/M" alone is no list name: the default list is made without a question.
    EXPECT_TRUE(fs::exists(dir.path() / "Contacts.Dat"));
  }
}

TEST(StartUp, AMissingListNamedOnTheCommandLineAnsweredNEndsWithNothingCreated) {
  testsupport::TempDir dir;
  RunOptions o;
  o.args = {"Clients"};
  // "x" and Enter are no answers, so each leads to another wait; with the wait that N ends, that
  // makes at least three frames.
  ListRun run(dir, "x Enter N", o);
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  ASSERT_GE(run.frames().size(), 3u) << "other keys ask again";
  const platform::Frame& f = run.frames().front();
  // The question fills columns 5 to 50, its trailing blank included, so the cursor waits at column
  // 51.
  EXPECT_EQ(rowText(f, 13, 5, 50), "Clients.Dat doesn't exist.  Create it?  (Y/N) ");
  EXPECT_EQ(f.cursor.row, 13);
  EXPECT_EQ(f.cursor.col, 51);
  ASSERT_FALSE(run.tones().empty());
  EXPECT_EQ(run.tones().front(), (platform::ToneRecord{400, 2}));
  // Frames are taken at key waits, and none follows the N. The ending text is therefore read from
  // the machine's screen.
  const platform::Frame end = run.hm.screen();
  EXPECT_EQ(rowText(end, 14, 1, 44), "    Ending.  Please restart Zor Form Master.");
  EXPECT_EQ(run.program.endMessage(), "Ending.  Please restart Zor Form Master.");
  EXPECT_TRUE(fs::is_empty(dir.path())) << "neither file is made";
}

TEST(StartUp, AMissingListNamedOnTheCommandLineAnsweredYIsCreatedInMonochrome) {
  testsupport::TempDir dir;
  RunOptions o;
  o.args = {"/M", "Clients"};
  // The small y counts as a yes. The /M before the name must neither become part of the name nor
  // be lost when the list is created.
  ListRun run(dir, "y", o);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.program.list.LISTNAME, "Clients");
  EXPECT_EQ(run.program.colours.NORMATTR(), 15);
  EXPECT_EQ(fs::file_size(dir.path() / "Clients.Dat"), 2400u);
  EXPECT_TRUE(fs::exists(dir.path() / "CLIENTS.IDX"));
  // Creating the named list must not create the default one beside it.
  EXPECT_FALSE(fs::exists(dir.path() / "Contacts.Dat"));
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
}

class OldFormat : public tav::testing::ListOnDisk {};

TEST_F(OldFormat, EndsWithItsMessageAndChangesNothing) {
  // The first part is 8 characters, so the file is 8 + 2392 = 2400 bytes, just as long as a new
  // empty list. The old format can thus be told only by what the file holds, not by its size.
  const std::string old = "CT\\ D 1\x1a" + std::string(2392, ' ');
  writeFile("Contacts.Dat", old);
  ListRun run(dir, "Enter");
  EXPECT_TRUE(run.ended);
  const platform::Frame& f = run.last();
  // 83 characters: the last three go on to the next row, as printed text does.
  EXPECT_EQ(rowText(f, 12) + rowText(f, 13, 1, 3),
            "│Contacts.Dat  in Ver. 1.x Format. Rename Contacts.Dat then run TAV.  Press a key.│");
  EXPECT_EQ(f.attr(12, 1), 112);
  EXPECT_EQ(f.attr(13, 3), 112);
  // Column 4 is the first cell after the message's 83rd character; its different attribute shows
  // that the highlight ends with the text.
  EXPECT_EQ(f.attr(13, 4), 7);
  ASSERT_FALSE(run.tones().empty());
  EXPECT_EQ(run.tones().back().hz, 0) << "the beep";
  EXPECT_EQ(readFile("Contacts.Dat"), old);
  // The old format must be noticed before an index is created and before the data file is kept
  // open, or refusing the list would still leave traces in the folder.
  EXPECT_FALSE(fs::exists(dir.path() / "CONTACTS.IDX"));
  EXPECT_FALSE(run.program.data.isOpen());
}

class DamagedIndex : public tav::testing::ListOnDisk {};

TEST_F(DamagedIndex, IsReportedWithItsFixAndNothingIsLost) {
  makeList({name("Ann", "Baker", "Acme", "12345", "K1")});
  const std::string dat = readFile("Contacts.Dat");
  std::string idx = readFile("CONTACTS.IDX");
  // The number starts right after the 18 bytes of date and time. Setting its first byte to 0x7f
  // makes it 127, the value that the message on row 24 names.
  idx[18] = '\x7f';  // the next unused node far beyond the end of the file
  writeFile("CONTACTS.IDX", idx);

  // Enter closes the notice, Q leaves the menu and Y confirms. Damage is reported but does not
  // stop the program from reaching its menu or ending with status 0.
  ListRun run(dir, "Enter Q Y");
  EXPECT_TRUE(run.ended);
  EXPECT_EQ(run.status, 0);
  const platform::Frame& f = run.frames().front();
  // Only the first 46 columns are compared, so the text stops before the number of nodes that the
  // file holds.
  EXPECT_EQ(rowText(f, 24, 1, 46), "header: next unused node 127 but the file hold");
  EXPECT_EQ(rowText(f, 25),
            " CONTACTS.IDX is damaged.  Re-create it: [U]tility, [R]ecreate.  Press a key.   ");
  ASSERT_FALSE(run.tones().empty());
  EXPECT_EQ(run.tones().front(), (platform::ToneRecord{50, 2}));
  EXPECT_EQ(rowText(f, 1), kTitle);
  EXPECT_EQ(rowText(run.frames().at(1), 25), menuRow()) << "the menu follows the notice";
  EXPECT_EQ(readFile("Contacts.Dat"), dat);
  const std::string after = readFile("CONTACTS.IDX");
  ASSERT_EQ(after.size(), idx.size());
  // Only the date and time of the last open (bytes 0-17) are written.
  EXPECT_EQ(after.substr(18), idx.substr(18));
}

// A leaf entry whose record cannot hold a name is damage, told as such at the start, never
// shown as a blank name later.
TEST_F(DamagedIndex, ALeafPointingAtNoNameIsReportedAtTheStart) {
  // With one name, at record 7, the three values try each way to miss it: 30000 is past the end of
  // the data file, -7 is negative, and 3 lies before the first name.
  for (const int bad : {30000, -7, 3}) {
    SCOPED_TRACE(bad);
    testsupport::TempDir fresh;
    {
      // The changed folder and this machine last only to the end of the block, so both are gone
      // before ListRun starts with a machine of its own.
      testsupport::ScopedCwd in(fresh.path());
      testsupport::HeadlessMachine forTheFiles;
      makeList({name("Ann", "Baker", "Acme", "12345", "K1")});
      newbpt::Engine e;
      e.MULTKEY = 1;
      call(e, "O", 1, "", 0);
      // The key goes in through the engine itself, so the index stays well formed. Only comparing
      // its record number with the data file can show that the entry is wrong.
      call(e, "I", 1, "GHOST", bad);
      call(e, "C", 1, "", 0);
    }
    ListRun run(fresh, "Enter Q Y");
    EXPECT_TRUE(run.ended);
    const platform::Frame& f = run.frames().front();
    EXPECT_NE(rowText(f, 24).find("index 1: key \"GHOST\" points to record " +
                                  std::to_string(bad) + ", which cannot hold a name"),
              std::string::npos)
        << rowText(f, 24);
    EXPECT_EQ(rowText(f, 25),
              " CONTACTS.IDX is damaged.  Re-create it: [U]tility, [R]ecreate.  Press a key.   ");
    EXPECT_EQ(rowText(run.frames().at(1), 25), menuRow());
  }
}

// The clean end notes the files so that the next start need not walk the index; damage made
// after it, in place or by a file put in the index's place, is found all the same, and an
// end after damage was found leaves no note.
TEST_F(DamagedIndex, DamageMadeAfterACleanEndIsStillFound) {
  // The damage functions use bare file names and so must run while the case's folder is the
  // current one. Cutting the data file to 6 x 400 bytes removes record 7, Ann's, while her index
  // entries still point to it.
  struct Case {
    const char* what;
    std::function<void()> damage;
  } cases[] = {
      {"a key written into the index", [] {
         newbpt::Engine e;
         e.MULTKEY = 1;
         call(e, "O", 1, "", 0);
         call(e, "I", 1, "GHOST", 30000);
         call(e, "C", 1, "", 0);
       }},
      {"the names cut from the data file", [] { fs::resize_file("Contacts.Dat", 6 * 400); }},
      {"the index replaced by a damaged copy", [] {
         std::ifstream in("CONTACTS.IDX", std::ios::binary);
         std::string idx((std::istreambuf_iterator<char>(in)), {});
         // One byte is altered and none added, so the replacement is exactly as long as the index
         // it takes the place of; a comparison of sizes alone would not notice it.
         idx[18] = '\x7f';
         // The unnamed stream is closed at the end of this statement, so the copy is complete on
         // disk before the rename.
         std::ofstream("CONTACTS.new", std::ios::binary) << idx;
         fs::rename("CONTACTS.new", "CONTACTS.IDX");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::TempDir fresh;
    {
      testsupport::ScopedCwd in(fresh.path());
      testsupport::HeadlessMachine forTheFiles;
      makeList({name("Ann", "Baker", "Acme", "12345", "K1")});
    }
    { ListRun clean(fresh, "Q Y"); }
    // Without the note the next start would walk the index anyway, and the test would pass without
    // trying the shortcut; hence ASSERT.
    ASSERT_TRUE(fs::exists(fresh.path() / "Contacts.Cln"));
    {
      testsupport::ScopedCwd in(fresh.path());
      testsupport::HeadlessMachine forTheFiles;
      c.damage();
    }
    ListRun run(fresh, "Enter Q Y");
    EXPECT_TRUE(run.ended);
    EXPECT_EQ(rowText(run.frames().front(), 25),
              " CONTACTS.IDX is damaged.  Re-create it: [U]tility, [R]ecreate.  Press a key.   ");
    // The run object is still alive here, so its data file is closed before the folder's files are
    // looked at again.
    run.program.data.close();
    testsupport::ScopedCwd in(fresh.path());
    EXPECT_FALSE(tav::filesAsLeftAtCleanEnd("Contacts")) << "no new note for a damaged index";
  }
}

TEST_F(DamagedIndex, AFileThatWasNoIndexIsSaidOnce) {
  makeList({name("Ann", "Baker", "Acme", "12345", "K1")});
  writeFile("CONTACTS.IDX", std::string(3 * 256, 'x'));
  // The first start puts an empty index in place of the unreadable one and says so. The second
  // finds a proper index, so it needs no Enter: its first wait is already the menu's, even though
  // the index was not re-created from the names.
  ListRun first(dir, "Enter Q Y");
  EXPECT_EQ(rowText(first.frames().front(), 24),
            "CONTACTS.IDX was not an index file; it was started again empty.                 ");
  EXPECT_EQ(rowText(first.frames().front(), 25),
            "           Re-create the index: [U]tility, [R]ecreate.  Press a key.            ");
  ListRun second(dir, "Q Y");
  EXPECT_EQ(rowText(second.frames().front(), 25), menuRow()) << "said once";
}

TEST(StartUp, PrinterCodesComeFromTheControlCodeFile) {
  testsupport::TempDir dir;
  std::string file;
  for (int i = 1; i <= 20; ++i) file += "header line " + std::to_string(i) + "\r\n";
  file += "\x1b(s3B,Bold on\r\n\x1b(s0B,Bold off\r\n,\r\n";  // the last line is never an entry
  dir.write("ZRK.CFG", file);
  ListRun run(dir, "");
  // What stands before the comma is the code, padded with blanks to 40 characters: 5 for this one
  // and 35 blanks. Entries count from 1, and one without a line in the file is all blanks.
  EXPECT_EQ(run.program.PRNCODES[1], "\x1b(s3B" + std::string(35, ' '));
  EXPECT_EQ(run.program.PRNCODES[2], "\x1b(s0B" + std::string(35, ' '));
  EXPECT_EQ(run.program.PRNCODES[3], std::string(40, ' '));
}

TEST(StartUp, TypingSets) {
  testsupport::TempDir dir;
  ListRun run(dir, "");
  // Blank (32) to tilde (126) is the whole printable ASCII range: 126 - 32 + 1 = 95 characters.
  EXPECT_EQ(run.program.VALIDCHARS.size(), 95u);
  EXPECT_EQ(run.program.VALIDCHARS.front(), ' ');
  EXPECT_EQ(run.program.VALIDCHARS.back(), '~');
  EXPECT_EQ(run.program.DIGITS, "1234567890");
}

}  // namespace
}  // namespace tavtest

namespace tavtest {
namespace {

// An import stopped between its renames: the next start finishes it (the intent is there) or
// undoes it (only new files beside), says so in a box, and opens the list that results.
TEST_F(ExistingList, AnImportCutOffBetweenItsRenamesIsPutRightBeforeTheListOpens) {
  makeList({name("Ann", "Baker", "Acme", "12345", "K1"), name("Bob", "Carter", "", "", "")});
  // Both files are read now because the next makeList writes over them. The two-name list plays
  // the import, and Cy's list the one it was to replace.
  const std::string newData = readFile("Contacts.Dat"), newIndex = readFile("CONTACTS.IDX");
  makeList({name("Cy", "Cole", "", "", "C3")});
  const std::string oldData = readFile("Contacts.Dat");
  struct Case {
    bool intent;
    std::string third;  // the box's last line
    bool isNew;
  };
  // The case without the intent has to come first. CONTACTS.IDX is not written back between the
  // cases, and only the undo leaves Cy's index in place for the second one.
  for (const Case& c : {Case{false, "The list is as it was before it", false},
                        Case{true, "The list is the imported one", true}}) {
    SCOPED_TRACE(c.intent ? "intent written" : "no intent");
    writeFile("Contacts.Dat", oldData);
    writeFile("Contacts.Dat.new", newData);
    writeFile("CONTACTS.IDX.new", newIndex);
    if (c.intent) {
      // The intent holds a heading line and then the lengths in bytes of the new data file and the
      // new index, each on its own line.
      writeFile("Contacts.Dat.replace", "zor list replace 1\n" + std::to_string(newData.size()) +
                                            "\n" + std::to_string(newIndex.size()) + "\n");
    }
    ListRun run(dir, "x");  // the key that closes the box
    ASSERT_EQ(run.frames().size(), 2u) << "the box, then the menu";
    const platform::Frame& box = run.frames()[0];
    bool said = false, third = false;
    // The box's text is looked for on rows 8 to 15, so the test does not depend on the exact row
    // of each line.
    for (int r = 8; r <= 15; ++r) {
      said = said || rowText(box, r).find("The list's last import was cut off.") != std::string::npos;
      third = third || rowText(box, r).find(c.third) != std::string::npos;
    }
    EXPECT_TRUE(said && third);
    EXPECT_EQ(readFile("Contacts.Dat") == newData, c.isNew);
    // Finished or undone, no helper file may remain, or a later start would take the import for
    // cut off again.
    for (const char* left : {"Contacts.Dat.new", "CONTACTS.IDX.new", "Contacts.Dat.replace"}) {
      EXPECT_FALSE(fs::exists(dir.path() / left)) << left;
    }
  }
}

}  // namespace
}  // namespace tavtest
