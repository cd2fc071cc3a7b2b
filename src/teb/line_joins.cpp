// The join rules of horizontal and vertical lines, and the box.
#include "teb/line_joins.h"

#include <algorithm>
#include <initializer_list>
#include <string>

namespace teb {

namespace {

using namespace form;

// Whether code is the character of one of the roles in the style.
bool isOneOf(unsigned char code, const LineChars& style, std::initializer_list<int> roles) {
  return std::any_of(roles.begin(), roles.end(), [&](int r) {
    return style[static_cast<std::size_t>(r - 1)] == code;
  });
}

// The characters that reach down into the cell below them, and those that reach up.
bool reachesDown(unsigned char code, const LineChars& s) {
  return isOneOf(code, s, {kTopLeft, kTopRight, kTopTee, kLeftTee, kVertical, kRightTee, kCross});
}
bool reachesUp(unsigned char code, const LineChars& s) {
  return isOneOf(code, s,
                 {kLeftTee, kVertical, kRightTee, kCross, kBottomLeft, kBottomRight, kBottomTee});
}
// The characters a horizontal line joins beside it: every role but the bottom horizontal (in
// style 5 the lower half block, the bottom edge of a box).
bool joinsBeside(unsigned char code, const LineChars& s) {
  return isOneOf(code, s,
                 {kTopLeft, kTopHorizontal, kTopRight, kVertical, kBottomLeft, kBottomRight,
                  kLeftTee, kTopTee, kBottomTee, kRightTee, kCross});
}
// The characters that reach into the cell to their right, and those that reach to their left.
bool reachesRight(unsigned char code, const LineChars& s) {
  return isOneOf(code, s, {kTopTee, kCross, kLeftTee, kTopLeft, kTopHorizontal, kBottomLeft});
}
bool reachesLeft(unsigned char code, const LineChars& s) {
  return isOneOf(code, s,
                 {kRightTee, kTopTee, kCross, kBottomTee, kBottomRight, kTopHorizontal, kTopRight});
}

unsigned char of(const LineChars& s, int role) { return s[static_cast<std::size_t>(role - 1)]; }

}  // namespace

int horizontalRole(bool up, bool down, bool left, bool right, bool first, bool last) {
  if (up && down) {
    if (last) return right ? kCross : kRightTee;
    return left ? kCross : kLeftTee;
  }
  if (up) {
    if (first) return left ? kBottomTee : kBottomLeft;
    if (last) return right ? kBottomTee : kBottomRight;
    return kBottomTee;
  }
  if (down) {
    if (first) return left ? kTopTee : kTopLeft;
    if (last) return right ? kTopTee : kTopRight;
    return kTopTee;
  }
  return kTopHorizontal;
}

int verticalRole(bool left, bool right, bool up, bool down, bool first, bool last) {
  if (left && right) {
    if (last) return down ? kCross : kBottomTee;
    return up ? kCross : kTopTee;
  }
  if (left) {
    if (first) return up ? kRightTee : kTopRight;
    if (last) return down ? kRightTee : kBottomRight;
    return up ? kRightTee : kTopRight;
  }
  if (right) {
    if (first) return up && down ? kLeftTee : kTopLeft;
    if (last) return down ? kLeftTee : kBottomLeft;
    return up ? kLeftTee : kTopLeft;
  }
  return kVertical;
}

void drawHorizontal(FormGrid& grid, const FormExtent& form, const LineChars& style, int row,
                    int from, int to) {
  for (int c = from; c <= to; ++c) {
    // For every cell after the first, the cell to the left is the one just written.
    const bool up = row > 1 && reachesDown(grid.cell(row - 1, c), style);
    const bool down = row < form.lines && reachesUp(grid.cell(row + 1, c), style);
    const bool left = c > 1 && joinsBeside(grid.cell(row, c - 1), style);
    const bool right = c < form.columns && joinsBeside(grid.cell(row, c + 1), style);
    grid.setCell(row, c, of(style, horizontalRole(up, down, left, right, c == from, c == to)));
  }
}

void drawVertical(FormGrid& grid, const FormExtent& form, const LineChars& style, int col,
                  int from, int to) {
  for (int r = from; r <= to; ++r) {
    // Above is the cell just written (after the first); below is still the old content.
    const bool left = col > 1 && reachesRight(grid.cell(r, col - 1), style);
    const bool right = col < form.columns && reachesLeft(grid.cell(r, col + 1), style);
    const bool up = r > 1 && reachesDown(grid.cell(r - 1, col), style);
    const bool down = r < form.lines && reachesUp(grid.cell(r + 1, col), style);
    grid.setCell(r, col, of(style, verticalRole(left, right, up, down, r == from, r == to)));
  }
}

void drawBoxFrame(FormGrid& grid, const LineChars& style, int top, int left, int bottom,
                  int right) {
  const std::size_t inner = static_cast<std::size_t>(std::max(0, right - left - 1));
  auto edge = [&](int corner1, int horizontal, int corner2) {
    std::string text(inner + 2, static_cast<char>(of(style, horizontal)));
    text.front() = static_cast<char>(of(style, corner1));
    text.back() = static_cast<char>(of(style, corner2));
    return text;
  };
  grid.replace(top, left, edge(kTopLeft, kTopHorizontal, kTopRight));
  grid.replace(bottom, left, edge(kBottomLeft, kBottomHorizontal, kBottomRight));
  for (int r = top + 1; r < bottom; ++r) {
    grid.setCell(r, left, of(style, kVertical));
    grid.setCell(r, right, of(style, kVertical));
  }
}

}  // namespace teb
