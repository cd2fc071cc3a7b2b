// MASKFMT, MASKSTRP and FILLTRIM on their own.
#include <gtest/gtest.h>

#include <vector>

#include "lib/minput/minput.h"
#include "support/headless.h"

namespace minput {
namespace {

using testsupport::HeadlessMachine;

std::string dots(std::string text) {
  // Each full stop becomes character 250, so the FILLTRIM cases, which mean real full stops, do
  // not go through here.
  for (char& c : text) {
    if (c == '.') c = kMaskDot;
  }
  return text;
}

// Characters go into the input positions from left to right. Surplus ones are dropped, and
// unfilled positions and blanks show as 250, so "1 3" in "(|||)" gives "(1.3)".
TEST(MaskFormat, FillsInputPositionsInOrder) {
  struct Case {
    std::string value;
    std::string mask;
    std::string shown;  // "." for 250
  };
  const std::vector<Case> cases = {
      {"123456", "|||-|||", "123-456"},
      {"12", "|||-|||", "12.-..."},
      {"1 3", "(|||)", "(1.3)"},
      {"123456789", "|||-|||", "123-456"},
      {"", "|", "."},
      {"AB", dots("..-|"), "AB-."},
  };
  for (const Case& c : cases) {
    HeadlessMachine hm;
    // MASKFMT changes both arguments in place, so each case works on copies.
    std::string value = c.value;
    std::string mask = c.mask;
    MASKFMT(value, mask);
    EXPECT_EQ(value, dots(c.shown)) << c.value << " " << c.mask;
    EXPECT_EQ(mask.find('|'), std::string::npos);
    EXPECT_EQ(mask.size(), c.mask.size());
    EXPECT_TRUE(hm.terminal().tones().empty());
  }
}

// Without an input position both arguments stay as they were, and the tone is the only sign of it.
TEST(MaskFormat, WithoutInputMarksOnlyBeeps) {
  for (const std::string given : {"", "ABC", "---"}) {
    HeadlessMachine hm;
    std::string value = "12";
    std::string mask = given;
    MASKFMT(value, mask);
    EXPECT_EQ(value, "12");
    EXPECT_EQ(mask, given);
    EXPECT_EQ(hm.terminal().tones(), (std::vector<platform::ToneRecord>{{0, 0}}));
  }
}

// Of the 82 mask characters 79 are kept, which leaves a single input position. Only the "1" of the
// value finds room.
TEST(MaskFormat, LongMaskIsCutWithAMessage) {
  HeadlessMachine hm;
  std::string value = "1234";
  std::string mask = std::string(78, '-') + "||||";
  MASKFMT(value, mask);
  EXPECT_EQ(mask, std::string(78, '-') + dots("."));
  EXPECT_EQ(value, std::string(78, '-') + "1");
  const std::string message = "Msk$ Exceeds 79 Characters.  Truncating to 1st 79";
  EXPECT_EQ(hm.screen().row(25, 7, 6 + static_cast<int>(message.size())), message);
  EXPECT_EQ(hm.screen().attr(25, 7), 112);
  EXPECT_EQ(hm.terminal().tones().size(), 1u);
}

// A character is removed wherever it stands if it occurs anywhere in the mask. The shorter text is
// first padded with blanks, so "A B C" with "|" loses its blanks, while "12" with a
// three-character mask gains one.
TEST(MaskStrip, RemovesEveryMaskCharacter) {
  struct Case {
    std::string value;
    std::string mask;
    std::string stripped;
  };
  const std::vector<Case> cases = {
      {dots("12.-.5."), dots("...-..."), "125"},
      {dots("."), dots("..."), ""},
      {"X", dots("..."), "X"},            // one character stays
      {"-", "-", "-"},
      {dots("(55-)"), dots("(..)"), "55-"},
      {dots("5(5)"), dots("(..)"), "55"},    // a typed mask character goes too
      {"A B C", "| |||", "ABC"},           // a blank in the mask strips blanks
      {"A B C", "|", "ABC"},               // the shorter mask is padded with blanks
      {"12", dots("..-"), "12 "},          // the shorter value is padded with blanks
      {"", "", ""},
  };
  for (const Case& c : cases) {
    std::string value = c.value;
    MASKSTRP(value, c.mask);
    EXPECT_EQ(value, c.stripped) << c.value << " " << c.mask;
  }
}

// Only the first character of the fill counts, so ".x" trims full stops. An empty fill trims
// nothing, and fill characters before or inside the text stay.
TEST(FillTrim, RemovesTrailingFillOnly) {
  struct Case {
    std::string value;
    std::string fill;
    std::string trimmed;
  };
  const std::vector<Case> cases = {
      {"AB   ", " ", "AB"},   {"     ", " ", ""},   {"", " ", ""},
      {" A B ", " ", " A B"}, {"A.B..", ".", "A.B"}, {"AB  ", ".", "AB  "},
      {"AB..", ".x", "AB"},   {"AB  ", "", "AB  "},
  };
  for (const Case& c : cases) {
    std::string value = c.value;
    FILLTRIM(value, c.fill);
    EXPECT_EQ(value, c.trimmed) << "[" << c.value << "] [" << c.fill << "]";
  }
}

}  // namespace
}  // namespace minput
