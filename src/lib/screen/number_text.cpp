// The number text of single- and double-precision values (see number_text.h for the rules).
#include "lib/screen/number_text.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace screen {

std::string numberText(double value, Precision precision) {
  const bool single = precision == Precision::Single;
  const int significant = single ? 7 : 16;
  if (std::isnan(value)) return " 0";
  const double largest = single ? static_cast<double>(FLT_MAX) : DBL_MAX;
  if (std::isinf(value)) value = value < 0 ? -largest : largest;
  // A single-precision value is the float it would be stored as; beyond the float range it
  // keeps its value (the exponent form shows it).
  if (single && std::fabs(value) <= largest) value = static_cast<double>(static_cast<float>(value));
  if (value == 0) return " 0";

  // d.ddddddde+XX: the value rounded to the significant digits, and its decimal exponent.
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*e", significant - 1, std::fabs(value));
  std::string digits;
  const char* p = buf;
  for (; *p != 'e' && *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '9') digits += *p;
  }
  const int exponent = *p == 'e' ? std::atoi(p + 1) : 0;
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

  std::string text(1, value < 0 ? '-' : ' ');
  const int before = exponent + 1;  // digits before the point in the plain form
  const auto n = static_cast<int>(digits.size());
  if (before >= -1 && before <= significant) {
    if (before >= n) {
      text += digits + std::string(static_cast<std::size_t>(before - n), '0');
    } else if (before > 0) {
      text += digits.substr(0, static_cast<std::size_t>(before)) + "." +
              digits.substr(static_cast<std::size_t>(before));
    } else {
      text += "." + std::string(static_cast<std::size_t>(-before), '0') + digits;
    }
    return text;
  }
  text += digits.substr(0, 1);
  if (n > 1) text += "." + digits.substr(1);
  char exp[16];
  std::snprintf(exp, sizeof exp, "%c%c%02d", single ? 'E' : 'D', exponent < 0 ? '-' : '+',
                std::abs(exponent));
  return text + exp;
}

}  // namespace screen
