// Browsing the names through the list program: an empty list, the order and both ends with
// every stepping key, one name, deleted names in their place, the view's screen, and
// editing from the view.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"

namespace tavtest {
namespace {

// The last name shown and the view's count line, e.g. "Smith", "Viewing #: 1 of 3".
std::string lastNameShown(const platform::Frame& f) { return rowText(f, 9, 56, 77); }
// Columns 2 to 21 are twenty cells. "Viewing #: 1 of 3" takes 17 of them, so the expected texts
// end in three cells of the frame's line.
std::string countLine(const platform::Frame& f) { return rowText(f, 8, 2, 21); }

// resize counts bytes, so this suits ASCII texts only, and a text longer than n is cut.
// padded("Cole", 6) is "Cole" and two blanks.
std::string padded(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}

class Browse : public tav::testing::ListOnDisk {};

TEST_F(Browse, AnEmptyListSaysSoForBrowseAndSearch) {
  for (const std::string key : {"b", "s"}) {
    // A fresh directory for each key, so that the second run cannot meet files left by the first.
    testsupport::TempDir d;
    ListRun run(d, key + " x Enter");
    // One frame per key wait: the menu, the notice, the notice again after x, and the menu after
    // Enter.
    ASSERT_EQ(run.frames().size(), 4u) << key;
    EXPECT_EQ(rowText(run.afterKey(1), 25, 16, 62),
              "│ No names found.   Press [Return] to return. │")
        << key;
    EXPECT_EQ(run.tones().back(), (platform::ToneRecord{50, 2})) << key;
    EXPECT_EQ(rowText(run.afterKey(2), 25), rowText(run.afterKey(1), 25)) << "x is no answer";
    EXPECT_EQ(rowText(run.last(), 25), menuRow()) << key;
  }
}

TEST_F(Browse, StepsThroughTheRecordsInOrderAroundBothEnds) {
  // The last names are not in alphabetical order, so the steps below can tell record order (Smith,
  // Brown, Cole) from the order of the last-name index, which would begin with Brown.
  makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Brown", "", "", ""),
            name("Cy", "Cole", "", "", "")});
  // Frame k + 1 is the view after key k.
  struct Step {
    std::string key;
    std::string last;
    int number;
  };
  // The first four steps go from 1 to 2 and 3, over the end to 1, and back over the start to 3.
  // The keys x, Esc and F1 arrive while name 1 is shown and must leave it there. The values beside
  // q are not compared, because q leaves the view.
  const std::vector<Step> steps = {
      {"n", "Brown", 2}, {"Down", "Cole", 3}, {"Enter", "Smith", 1}, {"b", "Cole", 3},
      {"Up", "Brown", 2}, {"PgUp", "Smith", 1}, {"PgUp", "Cole", 3}, {"PgDn", "Smith", 1},
      {"x", "Smith", 1},  {"Esc", "Smith", 1},  {"F1", "Smith", 1},  {"q", "", 0}};
  std::string script = "b";
  for (const Step& s : steps) script += " " + s.key;
  ListRun run(dir, script);
  // The menu, the view opened by b, and one frame for each of the 12 steps: 14 in all.
  ASSERT_EQ(run.frames().size(), steps.size() + 2);
  EXPECT_EQ(lastNameShown(run.afterKey(1)), padded("Smith", 22));
  EXPECT_EQ(countLine(run.afterKey(1)), "Viewing #: 1 of 3───");
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    // Key 1 is the b that opens the view, so step 0 is key 2. The loop stops short of the last
    // step, q, whose frame is the menu.
    const platform::Frame& f = run.afterKey(i + 2);
    EXPECT_EQ(lastNameShown(f), padded(steps[i].last, 22)) << "after " << steps[i].key;
    EXPECT_EQ(countLine(f), "Viewing #: " + std::to_string(steps[i].number) + " of 3───")
        << "after " << steps[i].key;
  }
  EXPECT_EQ(rowText(run.last(), 25), menuRow()) << "Q returns to the menu";
  EXPECT_EQ(namesOnDisk(dir), 3) << "browsing writes nothing";
}

TEST_F(Browse, OneNameIsItsOwnNextAndPrevious) {
  makeList({name("Ann", "Smith", "", "", "")});
  ListRun run(dir, "b n b");
  for (const platform::Frame& f : {run.afterKey(1), run.afterKey(2), run.afterKey(3)}) {
    EXPECT_EQ(lastNameShown(f), padded("Smith", 22));
    EXPECT_EQ(countLine(f), "Viewing #: 1 of 1───");
  }
}

TEST_F(Browse, PrintFromTheViewPutsTheViewBack) {
  makeList({name("Ann", "Smith", "", "", "")});
  ListRun run(dir, "b p Esc");
  // Row 21 must differ to prove that the print screen came up; otherwise the comparison below
  // would also pass if p and Esc had done nothing.
  EXPECT_NE(rowText(run.afterKey(2), 21), rowText(run.afterKey(1), 21)) << "the print run";
  for (int row = 1; row <= 25; ++row) {
    EXPECT_EQ(rowText(run.last(), row), rowText(run.afterKey(1), row)) << row;
  }
}

TEST_F(Browse, TheViewShowsEveryFieldAndDeletedNamesInTheirPlace) {
  tav::NameFields full = name("Ann Q", "Smith", "Acme Corp", "123456789", "k1");
  full[3] = "Manager";
  full[5] = "1 Main St";
  full[7] = "IL";
  full[9] = "5551234";
  full[11] = "Hello";
  full[12] = "Note";
  full[13] = "Dear Ann";
  tav::NameFields deleted;
  // The same form a delete in the editor leaves: every field empty except the tenth, which holds
  // the word.
  deleted[10] = "Deleted";
  makeList({full, deleted, name("Cy", "Cole", "", "", "", "")});
  ListRun run(dir, "b n n");
  const platform::Frame& f = run.afterKey(1);
  EXPECT_EQ(rowText(f, 2), "┌┤Browsing───────────────────────────────────────────────┤3 Existing "
                           "Names─────┐");
  EXPECT_EQ(rowText(f, 9, 30, 77), padded("Ann Q", 24) + "│ " + padded("Smith", 22));
  EXPECT_EQ(rowText(f, 11, 30, 71), padded("Manager", 42));
  EXPECT_EQ(rowText(f, 13, 30, 71), padded("Acme Corp", 42));
  // Field 6 is not set above, so the city comes from name() itself. The third name passes an empty
  // sixth argument to get a blank city.
  EXPECT_EQ(rowText(f, 17, 30, 78), padded("Springfield", 45) + "│ IL");
  // The seven digits 5551234 fill the phone mask from the right: 555-1234, with dots left in the
  // area code. The nine digits of the postal code fill their mask completely.
  EXPECT_EQ(rowText(f, 19, 30, 78), "12345-6789 │    │ (···) 555-1234 │     │ k1      ");
  EXPECT_EQ(rowText(f, 21, 30, 71), padded("Hello", 42));
  EXPECT_EQ(rowText(f, 23, 30, 79), padded("Note", 30) + "│" + padded("Dear Ann", 19));
  EXPECT_EQ(f.attr(19, 30), 31);
  EXPECT_EQ(rowText(f, 25, 4, 76),
            " [N]ext         [B]ack         [E]dit         [P]rint Form         [Q]uit");

  // The deleted name: blank fields, the key "Deleted", the empty masks in the highlight.
  const platform::Frame& d = run.afterKey(2);
  EXPECT_EQ(countLine(d), "Viewing #: 2 of 3───");
  EXPECT_EQ(rowText(d, 9, 30, 77), std::string(24, ' ') + "│ " + std::string(22, ' '));
  EXPECT_EQ(rowText(d, 19, 30, 78), "·····-···· │    │ (···) ···-···· │     │ Deleted ");
  EXPECT_EQ(d.attr(19, 30), 27);
  // Column 48 is the opening bracket of the phone mask, and column 30 the first cell of the postal
  // code, which had attribute 31 when filled.
  EXPECT_EQ(d.attr(19, 48), 27);
  EXPECT_EQ(rowText(run.last(), 17, 30, 40), padded("", 11)) << "an empty city shows blank";
}

TEST_F(Browse, AnEditFromTheViewShowsTheSavedNameUnderTheSameNumber) {
  makeList({name("Ann", "Smith", "", "", ""), name("Bob", "Brown", "", "", "")});
  // n moves to Bob, number 2 in the view but record 8, as the first record is 7. Down reaches the
  // last name, Ctrl-Home empties it, F2 saves and Esc returns to the view.
  ListRun run(dir, "b n e Down Ctrl-Home \"Baker\" F2 Esc");
  EXPECT_EQ(lastNameShown(run.last()), padded("Baker", 22));
  EXPECT_EQ(countLine(run.last()), "Viewing #: 2 of 2───");
  EXPECT_EQ(rowText(run.last(), 2, 1, 25), "┌┤Browsing───────────────");
  EXPECT_EQ(storedName(dir, 8)[2], "Baker");
  // The save must take out BROWN as well as put in BAKER; a key left behind would show as a fourth
  // entry.
  EXPECT_EQ(indexEntries(dir, 1), (IndexEntries{{"--999", 0}, {"BAKER", 8}, {"SMITH", 7}}));
  EXPECT_EQ(listProblems(), "");
}

TEST_F(Browse, AnEditLeftWithoutSavingShowsTheNameAsItIsKept) {
  makeList({name("Ann", "Smith", "", "", "")});
  // Esc meets the unsaved change and asks; the final e answers by leaving without saving. The view
  // must then show the stored name, not the text typed in the editor.
  ListRun run(dir, "b e Down Ctrl-Home \"Baker\" Esc e");
  EXPECT_EQ(lastNameShown(run.last()), padded("Smith", 22));
  EXPECT_EQ(countLine(run.last()), "Viewing #: 1 of 1───");
  EXPECT_EQ(storedName(dir, 7)[2], "Smith");
}

TEST_F(Browse, DeletingFromTheViewShowsTheDeletedForm) {
  makeList({name("Ann", "Smith", "", "", ""), name("Bob", "Brown", "", "", "")});
  // y confirms the delete, and Esc, key 5, returns to the view without a question because nothing
  // is unsaved. Then n shows Brown, and b steps back onto the deleted record, which still counts
  // as one of the two names.
  ListRun run(dir, "b e F3 y Esc n b");
  EXPECT_EQ(rowText(run.afterKey(5), 19, 71, 78), "Deleted ");
  EXPECT_EQ(countLine(run.afterKey(5)), "Viewing #: 1 of 2───");
  EXPECT_EQ(lastNameShown(run.afterKey(6)), padded("Brown", 22));
  EXPECT_EQ(lastNameShown(run.last()), std::string(22, ' ')) << "still in its place";
  EXPECT_EQ(run.program.list.NAMECOUNT, 2);
}

}  // namespace
}  // namespace tavtest
