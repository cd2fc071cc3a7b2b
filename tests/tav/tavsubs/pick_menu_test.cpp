// PICKMENU: the two menus, the remembered choice shown as the default, Q, and the screen
// restored afterwards.
#include <gtest/gtest.h>

#include "lib/screen/screen.h"
#include "support/headless.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {
namespace {

// Runs PICKMENU once while it is being constructed, over a screen filled beforehand, and keeps the
// choice, the answer and the earlier screen for the test to check. The remembered choice goes in
// and comes out through the same variable, separately from the answer. Each test thus only names
// its keys, the menu kind and the remembered letter.
struct Menu {
  testsupport::HeadlessMachine hm;
  std::string choice, answer = "unchanged";
  platform::Frame before;

  Menu(const std::string& keys, int kind, std::string remembered) : hm(keys), choice(std::move(remembered)) {
    // Every row gets its own letter, b in row 1 to z in row 25, so a row restored in the wrong
    // place would show.
    for (int r = 1; r <= 25; ++r) screen::WRITEAT(r, 1, 31, std::string(80, static_cast<char>('a' + r)));
    before = hm.screen();
    hm.run([&] { PICKMENU(kind, 1, 15, 31, choice, answer); });
  }
  const platform::Frame& first() { return hm.terminal().frames().at(0); }
};

TEST(PickMenu, PrintWhereShowsTheRememberedChoiceAndEnterTakesIt) {
  Menu m("Enter", kPrintWhereMenu, "F");
  EXPECT_EQ(m.answer, "F");
  EXPECT_EQ(m.choice, "F");
  const platform::Frame& f = m.first();
  EXPECT_EQ(f.rowUtf8(6, 29, 50), "Print Where?  On What?");
  EXPECT_EQ(f.rowUtf8(7, 22, 57), "────────────────────────────────────");
  EXPECT_EQ(f.rowUtf8(15, 22, 57), "────────────────────────────────────");
  EXPECT_EQ(f.rowUtf8(10, 34, 39), "[F]orm");
  EXPECT_EQ(f.rowUtf8(12, 34, 46), "[V]iew & Edit");
  EXPECT_EQ(f.rowUtf8(16, 23, 47), "Press: F/V or [Q]uit  [F]");
  EXPECT_EQ(f.cursor.row, 16);
  // Column 46 is the letter between the last brackets, so the cursor stands on the remembered
  // choice.
  EXPECT_EQ(f.cursor.col, 46);
  EXPECT_EQ(f.attr(10, 34), 31);
  // Afterwards the screen is as it was, the cursor in the corner.
  const platform::Frame after = m.hm.screen();
  EXPECT_EQ(after.cells, m.before.cells);
  EXPECT_EQ(after.cursor.row, 25);
  EXPECT_EQ(after.cursor.col, 80);
}

TEST(PickMenu, ALetterIsRememberedQAnswersQAndOtherKeysAskAgain) {
  Menu v("x v", kPrintWhereMenu, "F");
  EXPECT_EQ(v.answer, "V");
  EXPECT_EQ(v.choice, "V");
  EXPECT_EQ(v.hm.terminal().frames().size(), 2u);

  // Q is given as the answer but not remembered: the choice stays V for the next time.
  Menu q("q", kPrintWhereMenu, "V");
  EXPECT_EQ(q.answer, "Q");
  EXPECT_EQ(q.choice, "V");

  // Enter has no default to take here, so the menu waits again and r answers it.
  Menu none("Enter r", kUtilityMenu, "");
  EXPECT_EQ(none.answer, "R") << "Enter with nothing remembered is no answer";
  const platform::Frame& f = none.first();
  EXPECT_EQ(f.rowUtf8(6, 31, 48), "Would you like to:");
  EXPECT_EQ(f.rowUtf8(10, 25, 54), "[R]ecreate or Create the Index");
  EXPECT_EQ(f.rowUtf8(12, 25, 49), "[F]ormat Phone/Mail Codes");
  EXPECT_EQ(f.rowUtf8(16, 23, 47), "Press: R/F or [Q]uit  [ ]");
}

TEST(PickMenu, AKindWithoutAMenuReturnsAtOnce) {
  Menu m("", 7, "F");
  EXPECT_TRUE(m.hm.terminal().frames().empty());
  // The starting text is still there, so an unknown kind leaves the answer alone as well as the
  // screen.
  EXPECT_EQ(m.answer, "unchanged");
  EXPECT_EQ(m.hm.screen().cells, m.before.cells);
}

}  // namespace
}  // namespace tav
