// Writing code page 437 test lines by their codes.
#pragma once

#include <initializer_list>
#include <string>

namespace prtline::test {

// The characters of the codes, in order.
inline std::string chars(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

}  // namespace prtline::test
