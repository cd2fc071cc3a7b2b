// The bottom line on a terminal without colours: STATUSMSG paints row 25 grey on grey (119)
// before it writes, so whatever stood there before must not show through, as on a colour
// screen. Each screen's row 25 as the monochrome rendering shows it.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"
#include "platform/attribute_style.h"
#include "platform/text/cp437.h"

namespace tavtest {
namespace {

// Row 25 as a monochrome terminal shows it: a cell whose style is invisible shows a blank.
std::string shownInMonochrome(const platform::Frame& f) {
  std::string s;
  for (int c = 1; c <= platform::kScreenCols; ++c) {
    const bool invisible = platform::monochromeStyle(f.attr(25, c)).invisible;
    platform::appendUtf8(s, invisible ? U' ' : platform::cp437ToUnicode(f.ch(25, c)));
  }
  return s;
}

std::string at(int col, const std::string& text) {
  std::string s = std::string(static_cast<std::size_t>(col - 1), ' ') + text;
  s.resize(80, ' ');
  return s;
}

class MonochromeBottomLine : public tav::testing::ListOnDisk {
 protected:
  void SetUp() override { makeList({name("Al", "Madison", "Acme", "", "k1")}); }
};

TEST_F(MonochromeBottomLine, OnlyTheNewTextShows) {
  struct Case {
    std::string keys;
    std::string shown;
  };
  const Case cases[] = {
      // A search without a match writes its notice over the menu line.
      {"s l \"ZZZ\" Enter", at(17, "No Matches Found.   Press [Enter] to continue.")},
      // Browsing: its own line, shorter than the menu's, over it.
      {"b", at(4, " [N]ext         [B]ack         [E]dit         [P]rint Form         [Q]uit")},
      // The range screen blanks the bar; the menu line stays in the cells underneath.
      {"p", std::string(80, ' ')},
  };
  for (const Case& c : cases) {
    ListRun run(dir, c.keys);
    EXPECT_EQ(shownInMonochrome(run.last()), c.shown) << c.keys;
  }
  ListRun menu(dir, "");
  EXPECT_EQ(shownInMonochrome(menu.last()), menuRow()) << "the menu line itself shows";
}

}  // namespace
}  // namespace tavtest
