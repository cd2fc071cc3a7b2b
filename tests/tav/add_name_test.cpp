// Adding and editing a name through the list program: the record and the four index keys a
// save writes, keys that follow an edit, deleting and reusing a deleted record, clearing,
// the duplicate keys, leaving with and without changes, printing an unsaved name, the field
// order, typed values cut to their fields, and a damaged index met while saving.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"

namespace tavtest {
namespace {

using Entries = IndexEntries;
const std::pair<std::string, int> kStart = {"--999", 0};
const std::vector<platform::ToneRecord> kChime = {{1500, 0.1}, {1850, 0.1}, {2200, 0.1}};

bool chimed(const std::vector<platform::ToneRecord>& tones) {
  return std::search(tones.begin(), tones.end(), kChime.begin(), kChime.end()) != tones.end();
}

const std::string kWholeName =
    "a \"Ann Q\" Enter \"Smith\" Enter \"Manager\" Enter \"Acme Corp\" Enter \"1 Main St\" Enter "
    "\"Springfield\" Enter \"il\" Enter \"123456789\" Enter \"5551234567\" Enter \"k1\" Enter "
    "\"Hello\" Enter \"Note\" Enter \"Dear Ann\" F2";

class AddName : public tav::testing::ListOnDisk {};

TEST_F(AddName, SavingWritesTheRecordTheFourKeysAndTheCount) {
  ListRun run(dir, kWholeName);
  EXPECT_FALSE(run.ended);
  EXPECT_EQ(run.program.list.NAMECOUNT, 1);
  EXPECT_EQ(namesOnDisk(dir), 1);
  const tav::NameFields n = storedName(dir, 7);
  const std::vector<std::string> expected = {
      "",   "Ann Q",     "Smith",      "Manager", "Acme Corp", "1 Main St", "Springfield",
      "il", "123456789", "5551234567", "k1",      "Hello",     "Note",      "Dear Ann"};
  for (int i = 1; i <= 13; ++i) EXPECT_EQ(n[static_cast<std::size_t>(i)], expected[i]) << i;
  EXPECT_EQ(indexEntries(dir, 1), (Entries{kStart, {"SMITH", 7}}));
  EXPECT_EQ(indexEntries(dir, 2), (Entries{kStart, {"ACME CORP", 7}}));
  EXPECT_EQ(indexEntries(dir, 3), (Entries{kStart, {"123456789", 7}}));
  EXPECT_EQ(indexEntries(dir, 4), (Entries{kStart, {"K1", 7}}));
  EXPECT_EQ(indexEntries(dir, 5), (Entries{kStart}));
  EXPECT_EQ(listProblems(), "");
  // The header's count is written by the save; the files are open again afterwards.
  EXPECT_EQ(dir.read("Contacts.Dat").substr(10, 8), " 1      ");
  EXPECT_TRUE(run.program.data.isOpen());
  EXPECT_TRUE(run.program.index.isOpen());

  // The editor stays on the field it was in, with its screen, its count line as drawn.
  const platform::Frame& f = run.last();
  EXPECT_EQ(rowText(f, 2, 2, 17), "┤Adding/Editing ");
  EXPECT_EQ(rowText(f, 25),
            "  [↕]Up/Down  [F1]Help  [F2]Save  [F3]Clear  [F5]Print  [F8-F9]Dup  [F10]Quit   ");
  EXPECT_EQ(rowText(f, 5), "│" + std::string(78, ' ') + "│") << "the message line is blanked";
  EXPECT_EQ(f.cursor.row, 23);
  EXPECT_EQ(f.cursor.col, 61);
}

TEST_F(AddName, AnEmptyNewNameIsSavedWithEmptyKeys) {
  ListRun run(dir, "a F2 Esc a F2");
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
  for (int i = 1; i <= 4; ++i) {
    EXPECT_EQ(indexEntries(dir, i), (Entries{{"", 7}, {"", 8}, kStart})) << i;
  }
  EXPECT_EQ(listProblems(), "");
}

TEST_F(AddName, TheCountLineFollowsEachSave) {
  // Two new names, one visit to the editor each: the count at the top is the list's own
  // before and after each save.
  const auto countLine = [](const platform::Frame& f) { return rowText(f, 2, 58, 74); };
  ListRun first(dir, "a \"Ann\" Enter F2");
  const auto& f = first.frames();
  ASSERT_GE(f.size(), 2u);
  EXPECT_EQ(countLine(f[f.size() - 2]), "┤0 Existing Names");
  EXPECT_EQ(countLine(first.last()), "┤1 Existing Names");
  EXPECT_EQ(first.last().attr(2, 58), first.program.colours.HIATTR());
  ListRun second(dir, "a \"Bob\" Enter F2");
  const auto& g = second.frames();
  EXPECT_EQ(countLine(g[g.size() - 2]), "┤1 Existing Names");
  EXPECT_EQ(countLine(second.last()), "┤2 Existing Names");
  EXPECT_EQ(second.program.list.NAMECOUNT, 2);
}

// Which field moves its key: the Downs from the first field to it, and its index.
struct KeyFieldCase {
  int downs;
  int index;
  std::string oldKey;
  std::string newKey;
};

TEST_F(AddName, EditingAKeyFieldMovesOnlyThatKey) {
  const std::vector<KeyFieldCase> cases = {{1, 1, "SMITH", "JONES"},
                                           {3, 2, "ACME", "JONES"},
                                           {7, 3, "12345", "99"},
                                           {9, 4, "A1", "JONES"}};
  for (const KeyFieldCase& c : cases) {
    testsupport::TempDir d;
    {
      testsupport::ScopedCwd in(d.path());
      testsupport::HeadlessMachine m;
      makeList(
          {name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Brown", "Zeta", "2", "B2")});
    }
    std::array<Entries, 5> before;
    for (int i = 1; i <= 4; ++i) before[static_cast<std::size_t>(i)] = indexEntries(d, i);
    const std::string typed = c.index == 3 ? "\"99\"" : "\"jones\"";
    ListRun run(d, "b e Down*" + std::to_string(c.downs) + " Ctrl-Home " + typed + " F2");
    for (int i = 1; i <= 4; ++i) {
      Entries want = before[static_cast<std::size_t>(i)];
      if (i == c.index) {
        std::erase(want, std::make_pair(c.oldKey, 7));
        want.emplace_back(c.newKey, 7);
        std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) {
          return a.first + newbpt::recordKeyBytes(a.second) <
                 b.first + newbpt::recordKeyBytes(b.second);
        });
      }
      EXPECT_EQ(indexEntries(d, i), want) << "field after " << c.downs << " downs, index " << i;
    }
    EXPECT_EQ(namesOnDisk(d), 2);
    testsupport::ScopedCwd in(d.path());
    EXPECT_EQ(listProblems(), "");
  }
}

TEST_F(AddName, SavingWithoutAKeyChangeRewritesTheRecordAndLeavesTheIndex) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  { ListRun first(dir, ""); }
  const std::string indexBefore = readFile("CONTACTS.IDX");
  ListRun run(dir, "b e Down*2 \"Boss\" F2");
  EXPECT_EQ(storedName(dir, 7)[3], "Boss");
  EXPECT_EQ(readFile("CONTACTS.IDX"), indexBefore);
}

TEST_F(AddName, DeletingKeepsTheRecordAndANewNameTakesIt) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Brown", "Zeta", "2", "B2")});
  const std::size_t lengthBefore = readFile("Contacts.Dat").size();
  // Esc and F10 in the question ask again; Y deletes.
  ListRun run(dir, "b e F3 Esc F10 y");
  ASSERT_TRUE(chimed(run.tones()));
  const platform::Frame& box = run.frames()[run.frames().size() - 2];
  EXPECT_EQ(rowText(box, 9, 22, 54), "Delete this name?   Are you sure?");
  EXPECT_EQ(rowText(box, 12, 22, 48), "Press:   [Y]es   or   [N]o ");
  const tav::NameFields gone = storedName(dir, 7);
  for (int i = 1; i <= 13; ++i) {
    EXPECT_EQ(gone[static_cast<std::size_t>(i)], i == 10 ? "Deleted" : "") << i;
  }
  EXPECT_EQ(indexEntries(dir, 1), (Entries{{"", 7}, kStart, {"BROWN", 8}}));
  EXPECT_EQ(indexEntries(dir, 2), (Entries{{"", 7}, kStart, {"ZETA", 8}}));
  EXPECT_EQ(indexEntries(dir, 3), (Entries{{"", 7}, kStart, {"2", 8}}));
  EXPECT_EQ(indexEntries(dir, 4), (Entries{kStart, {"B2", 8}, {"DELETED", 7}}));
  EXPECT_EQ(readFile("Contacts.Dat").size(), lengthBefore);
  // The editor shows the deleted form, back on the first field, record kept.
  EXPECT_EQ(rowText(run.last(), 9, 30, 49), std::string(20, ' '));
  EXPECT_EQ(rowText(run.last(), 19, 71, 78), "Deleted ");
  EXPECT_EQ(run.last().cursor.row, 9);
  EXPECT_EQ(run.last().cursor.col, 30);
  EXPECT_EQ(listProblems(), "");

  // A new name goes into the deleted record: shown there, saved there, the count unchanged.
  ListRun add(dir, "a \"Cy\" Down \"Cole\" Down*8 Ctrl-Home \"c3\" F2");
  EXPECT_EQ(rowText(add.afterKey(1), 19, 71, 78), "Deleted ") << "the reused record is shown";
  EXPECT_EQ(add.program.list.NAMECOUNT, 2);
  EXPECT_EQ(readFile("Contacts.Dat").size(), lengthBefore);
  EXPECT_EQ(storedName(dir, 7)[2], "Cole");
  EXPECT_EQ(indexEntries(dir, 1), (Entries{kStart, {"BROWN", 8}, {"COLE", 7}}));
  EXPECT_EQ(indexEntries(dir, 4), (Entries{kStart, {"B2", 8}, {"C3", 7}}));
  EXPECT_EQ(listProblems(), "");
}

TEST_F(AddName, DeletingAnsweredNoChangesNothing) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  const std::string before = readFile("Contacts.Dat");
  ListRun run(dir, "b e F3 n");
  EXPECT_EQ(readFile("Contacts.Dat"), before);
  EXPECT_EQ(rowText(run.last(), 9, 56, 60), "Smith") << "the screen is put back";
}

TEST_F(AddName, ANameKeyedDeletedWithOtherFieldsIsNeverReused) {
  makeList({name("Ann", "Smith", "", "", "Deleted")});
  ListRun run(dir, "a \"Bob\" Down \"Brown\" F2");
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
  EXPECT_EQ(storedName(dir, 7)[2], "Smith");
  EXPECT_EQ(storedName(dir, 8)[2], "Brown");
  EXPECT_EQ(listProblems(), "");
}

TEST_F(AddName, F8CopiesThePreviousNameAndF9OneField) {
  ListRun run(dir,
              "a \"Ann\" Down \"Smith\" Down \"Boss\" F2 Esc "
              "a F8 Down Ctrl-Home \"Jones\" F2 Esc "
              "a Down F9 Enter \"Boss\" F9 Esc E");
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
  const tav::NameFields copy = storedName(dir, 8);
  EXPECT_EQ(copy[1], "Ann");
  EXPECT_EQ(copy[2], "Jones");
  EXPECT_EQ(copy[3], "Boss");
  // F9 started the last name from the previous one ("Jones"); F9 on the title gave back
  // "Boss" after the user's own "Boss": the changes asked before leaving.
  EXPECT_EQ(run.program.NAMEFLD[2], "Jones");
  EXPECT_EQ(run.program.NAMEFLD[3], "Boss");
  EXPECT_EQ(rowText(run.frames()[run.frames().size() - 2], 9, 22, 58),
            "Exit?  Changes weren't saved.  Press:");
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
  EXPECT_EQ(namesOnDisk(dir), 2);
}

TEST_F(AddName, ClearingANewNameAsksOnlyWhenThereIsWork) {
  ListRun run(dir, "a F3 \"Ann\" F3 Esc n F3 y F8");
  EXPECT_EQ(namesOnDisk(dir), 0);
  EXPECT_EQ(rowText(run.afterKey(2), 9), rowText(run.afterKey(1), 9)) << "F3 without work: no box";
  EXPECT_EQ(rowText(run.afterKey(6), 9, 22, 57), "Your work's not saved. Clear Anyway?");
  EXPECT_EQ(rowText(run.afterKey(6), 12, 22, 55), "Press:   [Y]es, Clear   or   [N]o ");
  EXPECT_EQ(rowText(run.afterKey(7), 9, 22, 57), "Your work's not saved. Clear Anyway?") << "Esc asks again";
  EXPECT_EQ(rowText(run.afterKey(8), 9, 30, 32), "Ann") << "N keeps the work";
  EXPECT_EQ(rowText(run.afterKey(10), 9, 30, 49), std::string(20, ' ')) << "Y clears";
  // The cleared name became the previous name: F8 brings it back.
  EXPECT_EQ(rowText(run.last(), 9, 30, 32), "Ann");
}

TEST_F(AddName, LeavingAsksOnlyWithUnsavedChanges) {
  ListRun run(dir, "a \"Ann\" F10 r Esc e a Esc");
  EXPECT_EQ(namesOnDisk(dir), 0);
  EXPECT_EQ(rowText(run.afterKey(5), 12, 22, 58), "[E]xit (Nothing Saved)  or  [R]eturn ");
  EXPECT_EQ(run.afterKey(6).cursor.row, 9) << "R edits the same field again";
  EXPECT_EQ(rowText(run.afterKey(6), 9, 30, 32), "Ann");
  EXPECT_EQ(rowText(run.afterKey(8), 25), menuRow()) << "E leaves without saving";
  EXPECT_EQ(rowText(run.last(), 25), menuRow()) << "no changes: Esc leaves at once";
}

TEST_F(AddName, PrintingAsksForASaveFirst) {
  ListRun run(dir, "a \"Ann\" F5 r F2 F5 Esc");
  EXPECT_EQ(rowText(run.afterKey(5), 9, 22, 56), "Please save this first, then print.");
  EXPECT_EQ(rowText(run.afterKey(5), 12, 22, 51), "Press:   [R]eturn to continue ");
  EXPECT_EQ(rowText(run.afterKey(6), 12), rowText(run.afterKey(4), 12)) << "the screen is put back";
  // Saved, the name goes to the print run; its screen is put back afterwards.
  EXPECT_EQ(namesOnDisk(dir), 1);
  EXPECT_NE(rowText(run.afterKey(8), 21), rowText(run.afterKey(7), 21));
  EXPECT_EQ(rowText(run.afterKey(8), 12).find("Please save"), std::string::npos);
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rowText(run.last(), row), rowText(run.afterKey(7), row)) << row;
  }
}

TEST_F(AddName, FieldsFollowInACircle) {
  // Up from the first field is the salutation; Enter on it goes back to the first field;
  // PgUp and PgDn step as Up and Down.
  ListRun run(dir, "a F1 x Up \"Dear\" Enter \"Ann\" PgDn \"Smith\" PgUp PgUp F2");
  // F1: the keypad help over the right of the screen until a key, then the same field.
  EXPECT_NE(rowText(run.afterKey(2), 1).find("[Editing:  Cursor Keypad]"), std::string::npos);
  EXPECT_EQ(rowText(run.afterKey(3), 9), rowText(run.afterKey(1), 9));
  EXPECT_EQ(run.afterKey(3).cursor.col, 30);
  const tav::NameFields n = storedName(dir, 7);
  EXPECT_EQ(n[13], "Dear");
  EXPECT_EQ(n[1], "Ann");
  EXPECT_EQ(n[2], "Smith");
  EXPECT_EQ(run.last().cursor.row, 23) << "PgUp from the first field: the salutation";
}

// A field takes no more than its length: typing on at its last position only overwrites
// that position.
TEST_F(AddName, TypedValuesAreCutToTheirFieldsAndOtherKeysChangeNothing) {
  ListRun run(dir, "a Down*5 \"" + std::string(41, 'c') +
                       "\" Enter \"ILX\" Enter \"1234567890\" Enter "
                       "\"555123456789\" Enter \"KEY12345X\" F6 F4 Alt-X F2");
  const tav::NameFields n = storedName(dir, 7);
  EXPECT_EQ(n[6], std::string(40, 'c'));
  EXPECT_EQ(n[7], "IX");
  EXPECT_EQ(n[8], "123456780");
  EXPECT_EQ(n[9], "5551234569");
  EXPECT_EQ(n[10], "KEY1234X");
  EXPECT_EQ(indexEntries(dir, 4), (Entries{kStart, {"KEY1234X", 7}}));
  EXPECT_EQ(listProblems(), "");
}

TEST_F(AddName, ADamagedIndexMetWhileSavingIsToldAndTheRecordIsKept) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1")});
  std::string idx = readFile("CONTACTS.IDX");
  idx[256] = '\xC8';  // node 2, the last-name index's root: 200 keys cannot fit a node
  writeFile("CONTACTS.IDX", idx);
  // The start-up's walk finds the damage first and says so; the save meets it again.
  ListRun run(dir, "x a \"Bob\" Down \"Brown\" F2 x");
  const std::vector<platform::Frame>& f = run.frames();
  EXPECT_NE(rowText(f[f.size() - 2], 25).find("CONTACTS.IDX is damaged."), std::string::npos);
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
  EXPECT_EQ(storedName(dir, 8)[2], "Brown");
  EXPECT_EQ(indexEntries(dir, 2), (IndexEntries{{"", 8}, {"--999", 0}, {"ACME", 7}}))
      << "the other indexes are kept up to date";
  EXPECT_EQ(run.last().cursor.row, 9) << "the editor goes on after the notice";
}

}  // namespace
}  // namespace tavtest
