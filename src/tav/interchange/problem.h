// What the interchange readers say about their input: a place (a line of the file, or the
// line a card begins on) and a text. A reader never stops at a problem it can work round;
// one it cannot ("fatal") leaves the whole file unread.
#pragma once

#include <string>
#include <vector>

namespace interchange {

struct Problem {
  int line = 0;  // 1-based; 0 for the file as a whole
  std::string text;
};

using Problems = std::vector<Problem>;

// The longest physical line a reader takes, and the longest value of one field: anything
// longer is no address book of people.
inline constexpr std::size_t kMaxLine = 1 << 20;
inline constexpr std::size_t kMaxValue = 1 << 16;

}  // namespace interchange
