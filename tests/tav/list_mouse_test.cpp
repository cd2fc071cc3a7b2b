// The mouse in the list program: a click on a menu word is its letter, the wheel in Browse is
// [N]ext and [B]ack, a click on a name field moves the editor there; the screens are the
// ones the keys give.
#include <gtest/gtest.h>

#include "list_fixture.h"
#include "list_run.h"

namespace tavtest {
namespace {

std::string lastNameShown(const platform::Frame& f) { return rowText(f, 9, 56, 77); }

class ListMouse : public tav::testing::ListOnDisk {};

TEST_F(ListMouse, MenuWordsTheWheelAndNameFieldsAreTheirKeys) {
  makeList({name("Ann", "Smith", "Acme", "12345", "A1"), name("Bob", "Brown", "", "", ""),
            name("Cy", "Cole", "", "", "")});
  struct Case {
    std::string mouse;
    std::string keys;
  };
  // The menu line: " [A]dd Name   [B]rowse   [S]earch …" on row 25.
  const std::vector<Case> cases = {
      {"Click@25,8", "a"},                        // "[A]dd Name"
      {"Click@25,16", "b"},                       // "[B]rowse"
      {"Click@25,16 WheelDown@12,40", "b n"},
      {"Click@25,16 WheelDown@12,40*2 WheelUp@3,3", "b n n b"},
      // the name screen: the company field (row 13) from the first field
      {"a Click@13,35 \"X\"", "a Down*3 \"X\""},
      {"a Click@13,10 \"X\"", "a \"X\""},         // beside a field: nothing
  };
  for (const Case& c : cases) {
    ListRun clicked(dir, c.mouse);
    ListRun keyed(dir, c.keys);
    EXPECT_EQ(clicked.last().text(), keyed.last().text()) << c.mouse;
    EXPECT_EQ(clicked.last().cursor.row, keyed.last().cursor.row) << c.mouse;
    EXPECT_EQ(clicked.last().cursor.col, keyed.last().cursor.col) << c.mouse;
  }
  ListRun wheel(dir, "b WheelDown@12,40");
  EXPECT_EQ(lastNameShown(wheel.last()).substr(0, 5), "Brown");
}

}  // namespace
}  // namespace tavtest
