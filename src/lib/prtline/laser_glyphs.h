// The PCL drawings of the line and block characters that are drawn one cell at a time.
#pragma once

#include <string>

namespace prtline {

// The ESC-prefixed commands that draw code in one cell and move to the next cell: the 38 line
// characters 179-218 other than 196 and 205, and the half blocks 221 and 222. Empty for every
// other code.
const std::string& singleGlyph(unsigned char code);

}  // namespace prtline
