// Searching through the list program: by last name, company and key, the phrase found
// anywhere in the key and in index order, stepping through the matches around both ends,
// no match, the search question and the phrase window with their ways back.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"
#include "names_on_disk.h"

namespace tavtest {
namespace {

std::string lastNameShown(const platform::Frame& f) {
  std::string s = rowText(f, 9, 56, 77);
  s.erase(s.find_last_not_of(' ') + 1);
  return s;
}

class Search : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override {
    makeList({name("Al", "Madison", "Acme", "", "xk1"), name("Bo", "Sonntag", "", "", ""),
              name("Cy", "Baker", "Zeta Bank", "", "K1"), name("Di", "Johnson", "", "", "k2")});
  }
};

struct Found {
  std::string script;  // after "s": the index letter and the phrase
  std::vector<std::string> lastNames;
};

TEST_F(Search, FindsThePhraseAnywhereInTheKeyInIndexOrder) {
  const std::vector<Found> cases = {
      {"l \"son\" Enter", {"Johnson", "Madison", "Sonntag"}},  // lower case matches too
      {"c \"A\" Enter", {"Madison", "Baker"}},  // ACME, ZETA BANK; never an empty company
      {"k \"K1\" Enter", {"Baker", "Madison"}},  // K1, XK1
      {"K \"k2\" Enter", {"Johnson"}},
  };
  for (const Found& c : cases) {
    const std::size_t n = c.lastNames.size();
    ListRun run(dir, "s " + c.script + " n*" + std::to_string(n) + " b");
    const std::vector<platform::Frame>& f = run.frames();
    ASSERT_GE(f.size(), n + 2) << c.script;
    // The first view, then one for every N: around to the first again, B back to the last.
    const std::size_t first = f.size() - n - 2;
    for (std::size_t i = 0; i <= n; ++i) {
      const platform::Frame& v = f[first + i];
      EXPECT_EQ(lastNameShown(v), c.lastNames[i % n]) << c.script << " view " << i;
      EXPECT_EQ(rowText(v, 8, 2, 21),
                "Viewing #: " + std::to_string(i % n + 1) + " of " + std::to_string(n) + "───")
          << c.script;
      EXPECT_EQ(rowText(v, 2, 1, 26), "┌┤Searching───────────────") << c.script;
    }
    EXPECT_EQ(lastNameShown(run.last()), c.lastNames[n - 1]) << c.script << ": B from the first";
  }
}

TEST_F(Search, NoMatchSaysSoUntilEnterAndReturnsToTheMenu) {
  ListRun run(dir, "s l \"ZZZ\" Enter x Enter");
  const std::vector<platform::Frame>& f = run.frames();
  const platform::Frame& notice = f[f.size() - 3];
  EXPECT_EQ(rowText(notice, 25, 17, 62), "No Matches Found.   Press [Enter] to continue.");
  EXPECT_EQ(notice.attr(25, 17), 240);
  EXPECT_EQ(notice.attr(25, 1), 119);
  EXPECT_EQ(rowText(f[f.size() - 2], 25, 17, 62), "No Matches Found.   Press [Enter] to continue.")
      << "x is no answer";
  EXPECT_EQ(rowText(run.last(), 25), menuRow());
}

TEST_F(Search, TheQuestionAndThePhraseWindow) {
  // Esc and x ask the question again; in the phrase window Enter on nothing and Esc read the
  // phrase again, and F10 goes back to the menu.
  ListRun run(dir, "s Esc x k \"abcdefghij\" Esc Enter F10 s q");
  const std::vector<platform::Frame>& f = run.frames();
  ASSERT_EQ(f.size(), 20u);
  for (int i : {1, 2, 3}) {
    EXPECT_EQ(rowText(run.afterKey(i), 9, 22, 58), "Search on: Last Name, Company or Key?") << i;
    EXPECT_EQ(rowText(run.afterKey(i), 12, 22, 57), " Press:  [L]ast, [C]ompany or [K]ey ") << i;
    EXPECT_EQ(rowText(run.afterKey(i), 14, 22, 35), "[Q]uit Search]") << i;
  }
  const platform::Frame& typed = run.afterKey(14);  // after the ten letters
  EXPECT_EQ(rowText(typed, 9, 22, 57), "Enter a Search Phrase (8 Characters)");
  EXPECT_EQ(rowText(typed, 14, 20, 60), "└─[F10 = Quit Search]───────────────────┘");
  EXPECT_EQ(rowText(typed, 12, 22, 30), "ABCDEFGJ ") << "capitals, cut to the field";
  EXPECT_EQ(typed.attr(12, 22), 113);
  EXPECT_EQ(rowText(run.afterKey(15), 12, 22, 29), std::string(8, ' ')) << "Esc: the phrase again";
  EXPECT_EQ(rowText(run.afterKey(16), 9, 22, 57), "Enter a Search Phrase (8 Characters)")
      << "an empty phrase: again";
  EXPECT_EQ(rowText(run.afterKey(17), 25), menuRow()) << "F10";
  EXPECT_EQ(rowText(run.last(), 25), menuRow()) << "Q";
}

TEST_F(Search, TheLengthOfThePhraseByIndex) {
  for (const auto& [letter, text] :
       std::vector<std::pair<std::string, std::string>>{{"l", "(22 Characters)"},
                                                        {"c", "(37 Characters)"}}) {
    ListRun run(dir, "s " + letter);
    EXPECT_EQ(rowText(run.last(), 9, 22, 58).substr(22, text.size()), text) << letter;
  }
}

}  // namespace
}  // namespace tavtest
