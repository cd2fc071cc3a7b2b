// The five line styles of the designer: twelve characters each, one per role (corner,
// horizontal, vertical, tee, cross). Lines are drawn and joined only within the current style.
#pragma once

#include <array>

namespace form {

inline constexpr int kLineStyles = 5;
inline constexpr int kLineRoles = 12;

// The roles, in table order; the name says towards which sides the character connects.
enum LineRole {
  kTopLeft = 1,     // right, down
  kTopHorizontal,   // left, right
  kTopRight,        // left, down
  kVertical,        // up, down
  kBottomLeft,      // right, up
  kBottomHorizontal,  // left, right
  kBottomRight,     // left, up
  kLeftTee,         // right, up, down
  kTopTee,          // left, right, down
  kBottomTee,       // left, right, up
  kRightTee,        // left, up, down
  kCross,           // all four
};

using LineChars = std::array<unsigned char, kLineRoles>;

// The characters of style 1-5 (1 single, 2 double, 3 double horizontal and single vertical,
// 4 single horizontal and double vertical, 5 solid blocks); another number gives style 1.
const LineChars& lineStyleChars(int style);

// The current line style: its number and its twelve characters. Starts as style 1.
class LineStyle {
 public:
  int number() const { return number_; }
  // The character of role 1-12.
  unsigned char role(int r) const { return chars_[static_cast<std::size_t>(r - 1)]; }
  const LineChars& chars() const { return chars_; }
  // The next style: 1, 2, 3, 4, 5, 1 again.
  void next();

 private:
  int number_ = 1;
  LineChars chars_ = lineStyleChars(1);
};

}  // namespace form
