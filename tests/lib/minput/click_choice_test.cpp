// The choices of the single-key questions under a click, as the screens show them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lib/minput/click_choice.h"

namespace minput {
namespace {

TEST(ClickChoice, TheChoiceUnderTheClick) {
  const std::string menu =
      " [A]dd Name   [B]rowse   [S]earch   [P]rint   [U]tility   [R]un TEB   [Q]uit";
  const std::string yesNo = "Press:   [Y]es, Clear   or   [N]o ";
  const std::string framed = "\xC4Q]uit Search\xC4 (Y/N) [Return] = Current  [Esc] = Quit";
  struct Case {
    const std::string* row;
    int col;
    const char* allowed;
    std::optional<char> choice;
  };
  const std::vector<Case> cases = {
      {&menu, 2, "ABSPURQ", 'A'},  {&menu, 8, "ABSPURQ", 'A'},   // "[A]dd Name", all of it
      {&menu, 11, "ABSPURQ", 'A'}, {&menu, 12, "ABSPURQ", {}},   // the blanks between
      {&menu, 15, "ABSPURQ", 'B'}, {&menu, 66, "ABSPURQ", 'R'},  // "[R]un TEB"
      {&menu, 73, "ABSPURQ", 'Q'}, {&menu, 2, "BSPURQ", {}},     // a letter not taken
      {&yesNo, 10, "YN", 'Y'},     {&yesNo, 20, "YN", 'Y'},      // "[Y]es, Clear"
      {&yesNo, 24, "YN", {}},      {&yesNo, 31, "YN", 'N'},      // "or" is no choice
      {&framed, 2, "Q", 'Q'},      {&framed, 10, "Q", 'Q'},      // "Q]uit Search" in a title
      {&framed, 17, "YN", 'Y'},    {&framed, 19, "YN", 'N'},     // "(Y/N)"
      {&framed, 18, "YN", {}},     {&framed, 25, "", '\r'},      // "[Return]"
      {&framed, 44, "", '\x1b'},   {&framed, 0, "Q", {}},
      {&framed, 200, "Q", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clickedChoice(*c.row, c.col, c.allowed), c.choice) << *c.row << " @" << c.col;
  }
}

}  // namespace
}  // namespace minput
