// The number text of single- and double-precision values.
#include "lib/screen/number_text.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <vector>

namespace screen {
namespace {

// Each text begins with a sign position, a blank or "-", and has no zero before the decimal point.
// Single precision marks its exponent with E, double precision with D.
TEST(NumberText, SingleAndDoublePrecision) {
  struct Case {
    double value;
    Precision precision;
    const char* text;
  };
  const auto S = Precision::Single;
  const auto D = Precision::Double;
  const double inf = std::numeric_limits<double>::infinity();
  // Single precision keeps up to 7 significant digits and double up to 16: 12345678 becomes
  // 1.234568E+07, while 9999999999999998 is still written out in full and 1e16 is not. The sum 0.1
  // + 0.2 is slightly above 0.3, but rounds to .3 at 16 digits. Small values stay plain while the
  // digits fit without an exponent, as with .0123; 0.009 becomes 9E-03. Negative zero and NaN both
  // give " 0", and an infinity gives the largest finite value of its precision.
  const std::vector<Case> cases = {
      {0, S, " 0"},
      {-0.0, S, " 0"},
      {1, S, " 1"},
      {-1, S, "-1"},
      {0.5, S, " .5"},
      {-0.25, S, "-.25"},
      {1500, S, " 1500"},
      {12.5, S, " 12.5"},
      {0.125, S, " .125"},
      {0.1, S, " .1"},  // the float nearest 0.1 still prints as .1
      {1.0 / 3, S, " .3333333"},
      {2.0 / 3, S, " .6666667"},
      {123456.7, S, " 123456.7"},
      {1234567.8, S, " 1234568"},
      {9999999, S, " 9999999"},
      {9999999.5, S, " 1E+07"},  // the float is 10000000
      {1e7, S, " 1E+07"},
      {12345678, S, " 1.234568E+07"},
      {-16777217, S, "-1.677722E+07"},
      {0.01, S, " .01"},
      {0.0123, S, " .0123"},
      {0.009, S, " 9E-03"},
      {0.001, S, " 1E-03"},
      {1.5e-12, S, " 1.5E-12"},
      {1e39, S, " 1E+39"},  // beyond the float range: kept as it is
      {inf, S, " 3.402823E+38"},
      {-inf, S, "-3.402823E+38"},
      {std::nan(""), S, " 0"},
      {1500, D, " 1500"},
      {12.5, D, " 12.5"},
      {0.125, D, " .125"},
      {0.1, D, " .1"},
      {0.1 + 0.2, D, " .3"},
      {1.0 / 3, D, " .3333333333333333"},
      {-123.456, D, "-123.456"},
      {1e7, D, " 10000000"},
      {1234567.125, D, " 1234567.125"},
      {9999999999999998, D, " 9999999999999998"},
      {1e16, D, " 1D+16"},
      {0.01, D, " .01"},
      {0.004, D, " 4D-03"},
      {2.5e-5, D, " 2.5D-05"},
      {1e100, D, " 1D+100"},
      {-1e-100, D, "-1D-100"},
      {inf, D, " 1.797693134862316D+308"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(numberText(c.value, c.precision), c.text)
        << c.value << (c.precision == S ? " single" : " double");
  }
}

}  // namespace
}  // namespace screen
