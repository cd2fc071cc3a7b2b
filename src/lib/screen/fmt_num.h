// FMTNUM: formatting a number text into a numeric picture, for the formulas' results and the
// printer-code listing.
//
// The number text is as numberText() writes it: " " or "-", the digits before the point
// (none below 1), optionally "." and more digits, optionally "E" or "D", a sign and the
// exponent digits. Reading stops at the first character that does not fit that shape.
//
// The picture: an optional "+" (the sign is always shown); then optionally "$$" (a "$" before
// the number) or "**" (the free left part filled with "*"), after "**" optionally one "$";
// then "#" (digit positions), "." (the point) and "," (a "," must be followed by "#" or "."
// or end the picture). Exactly one "," turns on thousands separators. A picture that is empty
// or breaks these rules is left unchanged. The result is written into the picture from the
// right, rounded half up on the decimal text; a result that needs more room than the picture
// has shows "%" in the picture's first position. The picture's length never changes.
#pragma once

#include <string>

namespace screen {

void FMTNUM(const std::string& numberText, std::string& picture);

}  // namespace screen
