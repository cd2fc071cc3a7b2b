// The typed front of FLDINPUT and ASKKEY: how a field ended, told by name, and the questions
// that ask until one of their letters is typed.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "lib/minput/minput.h"
#include "platform/key.h"
#include "support/headless.h"

namespace minput {
namespace {

namespace sc = platform::scan;

// Runs body on a headless machine with the cursor at row 5, column 11; false if the keys ran
// out before it returned.
template <typename Body>
bool run(const std::string& script, Body body, std::size_t* keysLeft = nullptr) {
  testsupport::HeadlessMachine hm(script);
  hm.video().cursor() = {5, 11, true, platform::CursorShape::Underline};
  const bool returned = hm.run(body);
  if (keysLeft) *keysLeft = hm.terminal().keysLeft();
  return returned;
}

// Ctrl-F7 onwards: count exit keys, none of them a key the field moves by.
std::string exitList(int count) {
  std::string keys;
  for (int i = 0; i < count; ++i) keys += static_cast<char>(sc::kCtrlF1 + 6 + i);
  return keys;
}

TEST(FieldFront, EndingsByName) {
  struct Case {
    const char* name;
    Field field;
    const char* script;
    Ending ending;
    std::string value;
    std::uint8_t exitKey = 0;
    int length;
  };
  const std::string digits = "0123456789";
  const std::vector<Case> cases = {
      {"Enter", {.value = "AB", .allowed = "ABC", .length = 6}, R"("C" Enter)", Ending::Enter,
       "CB", 0, 6},
      {"Esc keeps the edited value", {.value = "AB", .allowed = "ABC", .length = 6},
       R"("C" Esc)", Ending::Esc, "CB", 0, 6},
      {"an exit key", {.value = "ab", .allowed = "AB", .exitKeys = "HP", .length = 4, .capitals = true},
       R"("a" Down)", Ending::ExitKey, "Ab", sc::kDown, 4},
      // FLDINPUT's key reads 13 here, as after Enter; the front tells them apart.
      {"the thirteenth exit key is no Enter", {.allowed = "A", .exitKeys = exitList(14), .length = 3},
       "Alt-F9", Ending::ExitKey, "", static_cast<std::uint8_t>(sc::kAltF1 + 8), 3},
      {"a one-character field takes a letter", {.allowed = "YN", .length = 1, .capitals = true},
       R"("y")", Ending::Typed, "Y", 0, 1},
      {"a masked field returns its input positions",
       {.value = "12", .allowed = digits, .mask = "||-||"}, R"("345" Enter)", Ending::Enter,
       "345", 0, 5},
      {"a mask without input positions edits nothing", {.value = "12", .allowed = digits, .mask = "--"},
       "", Ending::BadMask, "12", 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FieldResult result;
    ASSERT_TRUE(run(c.script, [&] { result = editField(c.field); }));
    EXPECT_EQ(result.ending, c.ending);
    EXPECT_EQ(result.value, c.value);
    EXPECT_EQ(result.exitKey, c.exitKey);
    EXPECT_EQ(result.length, c.length);
  }
}

// The front is FLDINPUT: the same keys give the same value and the same screen.
TEST(FieldFront, SameAsTheSevenArguments) {
  const char* script = R"("x" Ins "yz" Home Del Ctrl-Right "q" Alt-U BackSpace Enter)";
  std::string value = "ab cd ef", allowed = "abcdefqxyz ", exitKeys, mask;
  int length = 12, key = -32, colour = 0x1E;
  testsupport::HeadlessMachine seven(script);
  seven.video().cursor() = {5, 11, true, platform::CursorShape::Underline};
  ASSERT_TRUE(seven.run([&] { FLDINPUT(value, allowed, exitKeys, mask, length, key, colour); }));

  testsupport::HeadlessMachine front(script);
  front.video().cursor() = {5, 11, true, platform::CursorShape::Underline};
  FieldResult result;
  ASSERT_TRUE(front.run([&] {
    result = editField({.value = "ab cd ef", .allowed = "abcdefqxyz ", .length = 12,
                        .capitals = true, .colour = 0x1E});
  }));
  EXPECT_EQ(result.value, value);
  EXPECT_TRUE(result.entered());
  EXPECT_EQ(front.screen().row(5, 1, 80), seven.screen().row(5, 1, 80));
}

TEST(AskOneOf, AsksAgainUntilALetterOfTheSet) {
  struct Case {
    const char* script;
    bool escGivesUp;
    std::optional<char> answer;
  };
  const std::vector<Case> cases = {
      {R"(Enter Esc "x" "n")", false, 'N'},
      {R"(Enter "x" Esc "y")", true, std::nullopt},
      {R"(Down "y")", true, 'Y'},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    std::optional<char> got;
    std::size_t left = 99;
    ASSERT_TRUE(run(
        c.script,
        [&] { got = c.escGivesUp ? askOneOfOrEsc("YN", 0x70) : askOneOf("YN", 0x70); }, &left));
    EXPECT_EQ(got, c.answer);
    EXPECT_EQ(left, c.escGivesUp && !c.answer ? 1u : 0u);
  }
}

TEST(AskKey, ExitKeyByName) {
  KeyAnswer got;
  ASSERT_TRUE(run("Up", [&] { got = askKey("", "", "HP", 7); }));
  EXPECT_EQ(got.exitKey, sc::kUp);
  ASSERT_TRUE(run(R"("c")", [&] { got = askKey("A", "ABC", "", 7); }));
  EXPECT_TRUE(got.is('C'));
}

}  // namespace
}  // namespace minput
