// FMTNUM: the pictures, the carry, the overflow mark and the three exponent cases, then a
// randomized run over number texts and pictures.
#include "lib/screen/fmt_num.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <vector>

#include "lib/screen/number_text.h"

namespace screen {
namespace {

std::string format(const std::string& number, std::string picture) {
  FMTNUM(number, picture);
  return picture;
}

TEST(FmtNum, Pictures) {
  struct Case {
    const char* number;
    const char* picture;
    const char* result;
  };
  const std::vector<Case> cases = {
      // The examples.
      {" 1234.567", "##,###.##", " 1,234.57"},
      {" .5", "##.##", " 0.50"},
      {" .5", ".##", ".50"},
      {"-12", "$$###", " -$12"},
      {" 99.996", "##.##", "%0.00"},  // the carry needs a third integer position
      {" 7", "**$##.##", "***$7.00"},
      {" 4D-03", "###.####", "  0.0040"},
      {" 1234567", "##,###", "%4,567"},
      // Separators only with exactly one ",".
      {" 1234567", "#,###,###", "  1234567"},
      {" 1234567", "#,###,###.", "  1234567."},
      {" 1234567", "##########,", "  1,234,567"},
      {" 999", "#,###", "  999"},
      // "+", "**", "**$", "$$".
      {" 12.5", "+###.#", " +12.5"},
      {"-12.5", "+###.#", " -12.5"},
      {" 5", "+#", "+5"},
      {" 12", "**####", "****12"},
      {"-12", "**###", "**-12"},
      {" 1234.5", "**$#,###.##", "**$1,234.50"},
      {" 1500", "$$#,###.##", " $1,500.00"},
      {" .25", "$$#.##", " $0.25"},
      // Rounding and the carry.
      {" 2.345", "#.##", "2.35"},  // half up on the text, whatever the binary value
      {" 2.344", "#.##", "2.34"},
      {" 9.95", "##.#", "10.0"},
      {" 9.95", "#.#", "%.0"},
      {" .999", "#.#", "1.0"},  // the zero before the point becomes "1"
      {" .996", ".##", "%00"},
      {" .996", "#.##", "1.00"},
      {" 12.7", "###", " 13"},
      {" 12.2", "###", " 12"},
      {" 999.5", "#,###", " 1000"},  // the last "1" is written after the separator rule
      {" 0", "#.##", "0.00"},
      {" 5", "###", "  5"},
      {"", "##", " 0"},
      // Overflow: the first position shows "%", the picture keeps its length.
      {"-123", "###", "%23"},
      {" 123456", "##", "%6"},
      // Large numbers (X > 0): zeros after the digits, separators over all of them.
      {" 1.234568E+07", "########,###.##", "  12,345,680.00"},
      {" 1.234568E+07", "##,###,###", "  12345680"},
      {" 1E+07", "########", "10000000"},
      {" 1D+16", "####", "%000"},
      {"-1.5D+03", "#####.#", "-1500.0"},
      // Small numbers (X < 0), k >= 0: all digits, then the zeros after the point.
      {"-4D-03", "###.####", " -0.0040"},
      {" 1.5E-03", "#.#####", "0.00150"},
      {" 1.5E-03", ".####", ".0015"},
      // k < 0: the digits within the decimal places, rounded at the first left out.
      {" 1.234568E-03", "#.####", "0.0012"},
      {" 1.256E-03", "#.####", "0.0013"},
      {" 6E-03", "#.##", "0.01"},  // first digit at decimal place A + 1: rounds
      {" 4E-03", "#.##", "0.00"},
      {" 6E-04", "#.##", "0.00"},  // at A + 2: nothing taken, nothing rounded
      {" 9.96E-03", "#.##", "0.01"},
      {" 9.96E-01", "#.#", "1.0"},
      {" 1D-100", "#.##", "0.00"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format(c.number, c.picture), c.result) << "'" << c.number << "' into " << c.picture;
  }
}

TEST(FmtNum, PicturesThatBreakTheRulesStayAsTheyAre) {
  for (const char* picture : {"", "##a##", "#,a", "#,,#", "$##", "*##", "#+#", "##-", "$$$#",
                              "**$$#", "++#", "# #", "##,$"}) {
    EXPECT_EQ(format(" 12.5", picture), picture);
  }
}

bool validPictureChar(char c) {
  return std::string_view("#.,$*+-%0123456789 ").find(c) != std::string_view::npos;
}

TEST(FmtNum, RandomNumbersAndPicturesNeverLeaveThePicture) {
  std::mt19937 rng(1989);
  const std::string pictureChars = "####...,,$$**+ a";
  const std::string textChars = " -.0123456789DE+";
  for (int i = 0; i < 20000; ++i) {
    std::string number;
    switch (i % 3) {
      case 0: {
        const double v = std::ldexp(std::uniform_real_distribution<double>(-1, 1)(rng),
                                    std::uniform_int_distribution<int>(-400, 400)(rng));
        number = numberText(v, i % 2 ? Precision::Single : Precision::Double);
        break;
      }
      case 1:
        for (int k = std::uniform_int_distribution<int>(0, 14)(rng); k > 0; --k) {
          number +=
              textChars[std::uniform_int_distribution<std::size_t>(0, textChars.size() - 1)(rng)];
        }
        break;
      default:
        number = " 1E+" + std::to_string(std::uniform_int_distribution<int>(0, 99999)(rng));
        if (i % 2) number[3] = '-';
        break;
    }
    std::string picture;
    for (int k = std::uniform_int_distribution<int>(0, 24)(rng); k > 0; --k) {
      picture +=
          pictureChars[std::uniform_int_distribution<std::size_t>(0, pictureChars.size() - 1)(rng)];
    }
    const std::string before = picture;
    FMTNUM(number, picture);
    ASSERT_EQ(picture.size(), before.size()) << "'" << number << "' into " << before;
    if (picture != before) {
      for (char c : picture) {
        ASSERT_TRUE(validPictureChar(c)) << "'" << number << "' into " << before;
      }
    }
  }
}

TEST(FmtNum, FormattedValuesReadBackAsTheRoundedNumber) {
  std::mt19937 rng(7);
  for (int i = 0; i < 5000; ++i) {
    const double v =
        std::pow(10.0, std::uniform_real_distribution<double>(-8, 14)(rng)) * (i % 2 ? -1 : 1);
    const int places = i % 6;
    std::string picture = std::string(20, '#') + (places ? "." + std::string(places, '#') : "");
    const std::string number = numberText(v, Precision::Double);
    FMTNUM(number, picture);
    ASSERT_EQ(picture.find('%'), std::string::npos) << number;
    const double back = std::strtod(picture.c_str(), nullptr);
    const double tolerance = 0.5 * std::pow(10.0, -places) * (1 + 1e-9) + std::fabs(v) * 1e-15;
    ASSERT_NEAR(back, v, tolerance) << number << " -> " << picture;
  }
}

}  // namespace
}  // namespace screen
