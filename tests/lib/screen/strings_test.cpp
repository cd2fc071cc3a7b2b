// STRIPCHR, STRIPRNG and PLAINTXT.
#include "lib/screen/strings.h"

#include <gtest/gtest.h>

#include <vector>

namespace screen {
namespace {

using namespace std::string_literals;

// Stripping leaves the size of the string as it is and reports the shorter length separately. The
// places past that length hold copies of the original last character, even if it was itself
// stripped: "a0b0c" without "0" has length 3 and reads "abccc".
struct StripCase {
  std::string text;
  int length;          // reported
  std::string result;  // the whole string afterwards, past the new length too
};

TEST(Strip, StripChrRemovesEveryOccurrenceOfTheFirstCharacter) {
  struct Case {
    std::string chars;
    StripCase c;
  };
  // The s suffix keeps the zero bytes that a plain literal would lose. An empty chars strips
  // nothing. The last text is split into two literals because "a" is a hex digit and would
  // otherwise be read as part of the \xFA escape.
  const std::vector<Case> cases = {
      {"\0"s, {"\0\0\0"s, 0, "\0\0\0"s}},
      {"\0"s, {"AB\0"s, 2, "AB\0"s}},
      {"0", {"a0b0c", 3, "abccc"}},
      {"0", {"00ab", 2, "abbb"}},
      {"0", {"", 0, ""}},
      {"", {"abc", 3, "abc"}},
      {"xb", {"abc", 3, "abc"}},  // only the first character counts
      {"\xFA",
       {"\xFA"
        "a\xFA",
        1, "a\xFA\xFA"}},
  };
  for (const Case& k : cases) {
    std::string text = k.c.text;
    // Starting from -1 makes the check fail if the call does not set the length, even where 0 is
    // expected.
    int length = -1;
    STRIPCHR(text, k.chars, length);
    EXPECT_EQ(length, k.c.length) << k.c.text;
    EXPECT_EQ(text, k.c.result) << k.c.text;
  }
}

TEST(Strip, StripRngRemovesACodeRangeComparedAsBytes) {
  struct Case {
    int low, high;
    StripCase c;
  };
  const std::string phoneMask = "(\xFA\xFA\xFA) \xFA\xFA\xFA-\xFA\xFA\xFA\xFA";
  // The byte \xE9 is 233 and must fall within 200 to 255, which it would not as a negative signed
  // char. A range whose low end is above its high end strips nothing.
  const std::vector<Case> cases = {
      {0, 31, {phoneMask, 14, phoneMask}},
      {0,
       31,
       {"\x01"
        "A\x1F"
        "B",
        2, "ABBB"}},
      {256 + 'A', 256 + 'B', {"ABC", 1, "CCC"}},  // the low bytes of the two integers
      {200,
       255,
       {"a\xE9"
        "b",
        2, "abb"}},
      {'b', 'a', {"abc", 3, "abc"}},
      {0, 255, {"xyz", 0, "zzz"}},
      {0, 31, {"", 0, ""}},
  };
  for (const Case& k : cases) {
    std::string text = k.c.text;
    int length = -1;
    STRIPRNG(text, k.low, k.high, length);
    EXPECT_EQ(length, k.c.length) << k.low << ".." << k.high;
    EXPECT_EQ(text, k.c.result) << k.low << ".." << k.high;
  }
}

TEST(PlainTxt, EveryCodeByItsRange) {
  struct Range {
    int from, to;
    char out;  // 0: unchanged
  };
  // The ranges follow one another from 0 to 255 without a gap. Zero can stand for "unchanged"
  // because no code is turned into character 0.
  const std::vector<Range> table = {
      {0, 31, ' '},    {32, 175, 0},    {176, 178, ' '}, {179, 182, '|'}, {183, 184, '+'},
      {185, 186, '|'}, {187, 194, '+'}, {195, 195, '|'}, {196, 196, '-'}, {197, 197, '+'},
      {198, 199, '|'}, {200, 203, '+'}, {204, 204, '|'}, {205, 205, '='}, {206, 218, '+'},
      {219, 223, '|'}, {224, 255, ' '},
  };
  int covered = 0;
  for (const Range& r : table) {
    for (int c = r.from; c <= r.to; ++c, ++covered) {
      std::string text(1, static_cast<char>(c));
      PLAINTXT(text);
      // Codes from 128 up may be negative as a plain char, so both sides are compared as unsigned
      // values.
      EXPECT_EQ(static_cast<unsigned char>(text[0]), r.out ? static_cast<unsigned char>(r.out) : c)
          << c;
    }
  }
  EXPECT_EQ(covered, 256);
}

TEST(PlainTxt, BoxLinesAndFontMarkers) {
  std::string top = "\xDA\xC4\xC4\xBF";
  PLAINTXT(top);
  EXPECT_EQ(top, "+--+");
  std::string side = "\xB3";
  PLAINTXT(side);
  EXPECT_EQ(side, "|");
  std::string markers;
  // Codes 147 to 166 lie within the unchanged range 32 to 175, so the whole string must come back
  // as it was.
  for (int c = 147; c <= 166; ++c) markers += static_cast<char>(c);
  const std::string before = markers;
  PLAINTXT(markers);
  EXPECT_EQ(markers, before);
  std::string empty;
  PLAINTXT(empty);
  EXPECT_EQ(empty, "");
}

}  // namespace
}  // namespace screen
