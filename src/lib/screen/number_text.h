// The number text: how both programs write a number wherever they show or format one.
//
//   - a blank before a value that is not negative, "-" before a negative one;
//   - no zero before the decimal point (".5", "-.25"), no trailing zeros, no point for whole
//     numbers;
//   - rounded to 7 significant digits for Single (the value is first made a float, so a
//     single-precision value prints as the float it is) or 16 for Double;
//   - the plain decimal form for 0.01 <= |value| < 10^7 (Single) or 10^16 (Double), that is
//     when at most one zero stands between the point and the first digit and the digits
//     before the point fit into the precision;
//   - otherwise the exponent form: the first digit, "." and the further digits if there are
//     any, "E" (Single) or "D" (Double), the exponent's sign and at least two digits:
//     " 1E+07", "-1.234568E+07", " 4D-03", " 1.5D-12", " 1D+100".
//   Zero is " 0". Infinities print as the largest finite value of the precision, as an
//   overflow does; NaN prints as " 0".
//
// FMTNUM reads exactly this text.
#pragma once

#include <string>

namespace screen {

enum class Precision { Single, Double };

std::string numberText(double value, Precision precision);

}  // namespace screen
