// Capitals the DOS way: only the letters a-z are raised; code page 437's accented letters and
// every other byte stay as they are (file names, index keys, markers and answers all compare so).
#pragma once

#include <string>
#include <string_view>

namespace platform {

constexpr char upperAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string upperAscii(std::string_view s) {
  std::string up(s);
  for (char& c : up) c = upperAscii(c);
  return up;
}

// Whether a and b are the same text but for the capitals of a-z.
constexpr bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (upperAscii(a[i]) != upperAscii(b[i])) return false;
  }
  return true;
}

}  // namespace platform
