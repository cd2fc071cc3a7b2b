// The characters of the five line styles, as code page 437 codes in role order.
#include "lib/form/line_styles.h"

namespace form {

namespace {
constexpr std::array<LineChars, kLineStyles> kStyles = {{
    // ┌    ─    ┐    │    └    ─    ┘    ├    ┬    ┴    ┤    ┼
    {218, 196, 191, 179, 192, 196, 217, 195, 194, 193, 180, 197},
    // ╔    ═    ╗    ║    ╚    ═    ╝    ╠    ╦    ╩    ╣    ╬
    {201, 205, 187, 186, 200, 205, 188, 204, 203, 202, 185, 206},
    // ╒    ═    ╕    │    ╘    ═    ╛    ╞    ╤    ╧    ╡    ╪
    {213, 205, 184, 179, 212, 205, 190, 198, 209, 207, 181, 216},
    // ╓    ─    ╖    ║    ╙    ─    ╜    ╟    ╥    ╨    ╢    ╫
    {214, 196, 183, 186, 211, 196, 189, 199, 210, 208, 182, 215},
    // Solid blocks: the top of a box is the upper half block, its bottom the lower half.
    {219, 223, 219, 219, 219, 220, 219, 219, 219, 219, 219, 219},
}};
}  // namespace

const LineChars& lineStyleChars(int style) {
  if (style < 1 || style > kLineStyles) style = 1;
  return kStyles[static_cast<std::size_t>(style - 1)];
}

void LineStyle::next() {
  number_ = number_ % kLineStyles + 1;
  chars_ = lineStyleChars(number_);
}

}  // namespace form
