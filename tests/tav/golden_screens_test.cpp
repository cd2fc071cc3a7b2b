// The list program's main screens whole, as text: the menu, the name screen of a new name and
// the browse view. Row 25 is the grey bar: STATUSMSG writes its text over what was there
// before, so cells the text does not cover keep characters the bar no longer shows.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"

namespace tavtest {
namespace {

using testsupport::screenIs;

// Row 1 of each screen compared here, so a change to the program's title line is made once. The
// box characters and blanks fill 80 cells, but each box character takes several bytes, so the
// string's size() is not its width.
const std::string kTitle =
    "│Zor Form Master  (TAV    V 2.0)                                               │";

// The name screen between its top frame and its bottom line, the fields as shown.
std::vector<std::string> nameScreen(const std::string& top, const std::string& count,
                                    const std::vector<std::string>& fields,
                                    const std::string& bottom) {
  // The rows are built in screen order and must come to 25: these two, five blank ones, the
  // heading, 15 field rows, the lower border and the bar.
  std::vector<std::string> s = {kTitle, top};
  // Rows 3 to 7: framed but empty on both name screens.
  for (int i = 0; i < 5; ++i) {
    s.push_back("│                                                                              │");
  }
  // Row 8. The count has to fill exactly 26 cells, or the column borders after it shift: "Viewing
  // #: 1 of 2" is 17 cells, so its caller adds 9 dashes.
  s.push_back("├" + count + "┬┤First & MI──────────────┤Last─────────────────────┤");
  // Rows 9 to 23: callers pass 15 rows, the first holding the name itself, and a missing or extra
  // one would move the bar off row 25.
  s.insert(s.end(), fields.begin(), fields.end());
  s.push_back("└──────────────────────────┴───────────────────────────────┴───────────────────┘");
  s.push_back(bottom);
  return s;
}

TEST(GoldenScreens, MainMenu) {
  testsupport::TempDir d;
  ListRun run(d, "");
  // Rows 2 to 24 are expected empty; the choices are then appended as the 25th row.
  std::vector<std::string> menu(24, "");
  menu[0] = kTitle;
  menu.push_back("  [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit");
  EXPECT_TRUE(screenIs(run.afterKey(0), menu));
}

// The folder starts without a list, hence "0 Existing Names" and, in the empty zip and phone
// fields, just the dots and punctuation of their masks.
TEST(GoldenScreens, NameScreenOfANewName) {
  testsupport::TempDir d;
  ListRun run(d, "a");
  // This bar's text reaches column 77, as far as the menu's did, so no menu character is left
  // over.
  EXPECT_TRUE(screenIs(
      run.afterKey(1),
      nameScreen(
          "┌┤Adding/Editing ────────────────────────────────────────┤0 Existing Names─────┐",
          "──────────────────────────",
          {
              "│                   Name   │                         │                         │",
              "│                          ╞═════════════════════════╧═════════════════════════╡",
              "│ Title (Name/Comment/?)   │                                                   │",
              "│                          ╞═══════════════════════════════════════════════════╡",
              "│    Company (Comment/?)   │                                                   │",
              "│                          ╞═══════════════════════════════════════════════════╡",
              "│  Street (Floor/Code/?)   │                                                   │",
              "│                          ╞══════════════════════════════════════════════╤════╡",
              "│             City│State   │                                              │    │",
              "│                          ╞════════════╤════╤════════════════╤═════╤═════╧════╡",
              "│     Zip Code│Phone│Key   │ ·····-···· │    │ (···) ···-···· │     │          │",
              "│                          ╞════════════╧════╧════════════════╧═════╧══════════╡",
              "│      Message (Printed)   │                                                   │",
              "│                          ╞═══════════════════════════════╤═══════════════════╡",
              "│     Comment│Salutation   │                               │                   │",
          },
          "  [↕]Up/Down  [F1]Help  [F2]Save  [F3]Clear  [F5]Print  [F8-F9]Dup  [F10]Quit")));
}

// Adds nothing to the fixture; it gives the suite its name and brings in dir, name and makeList.
class GoldenBrowse : public tav::testing::ListOnDisk {};

TEST_F(GoldenBrowse, BrowseView) {
  // The list has to be on disk before the run starts. Ann Smith is expected first although Brown
  // sorts before Smith, and the city on the screen comes from the fixture, as no argument here
  // gives one.
  makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Brown", "", "", "")});
  ListRun run(dir, "b");
  // The frame is picked by its text instead of a key's number. In the bar, the "[" in column 3 and
  // the last "t" in column 77 remain from the main menu's "[A]dd Name" and "[Q]uit": the browse
  // text covers only columns 4 to 76.
  EXPECT_TRUE(screenIs(
      run.showing("Viewing #: 1 of 2"),
      nameScreen(
          "┌┤Browsing───────────────────────────────────────────────┤2 Existing Names─────┐",
          "Viewing #: 1 of 2─────────",
          {
              "│                   Name   │ Ann                     │ Smith                   │",
              "│                          ╞═════════════════════════╧═════════════════════════╡",
              "│ Title (Name/Comment/?)   │                                                   │",
              "│                          ╞═══════════════════════════════════════════════════╡",
              "│    Company (Comment/?)   │ Acme                                              │",
              "│                          ╞═══════════════════════════════════════════════════╡",
              "│  Street (Floor/Code/?)   │                                                   │",
              "│                          ╞══════════════════════════════════════════════╤════╡",
              "│             City│State   │ Springfield                                  │    │",
              "│                          ╞════════════╤════╤════════════════╤═════╤═════╧════╡",
              "│     Zip Code│Phone│Key   │ 12345      │    │ (···) ···-···· │     │ A1       │",
              "│                          ╞════════════╧════╧════════════════╧═════╧══════════╡",
              "│      Message (Printed)   │                                                   │",
              "│                          ╞═══════════════════════════════╤═══════════════════╡",
              "│     Comment│Salutation   │                               │                   │",
          },
          "  [ [N]ext         [B]ack         [E]dit         [P]rint Form         [Q]uitt")));
}

}  // namespace
}  // namespace tavtest
