// In-place string helpers on code page 437 text: removing characters and translating graphic
// characters to plain look-alikes. The stripping routines never change the string's length:
// they report the new length and the caller cuts the string to it; the characters after the
// new length are left as the moves left them.
#pragma once

#include <string>

namespace screen {

// Removes every occurrence of the first character of chars (nothing when chars is empty).
void STRIPCHR(std::string& text, const std::string& chars, int& length);

// Removes every character whose code lies in low..high (low bytes of both, unsigned).
void STRIPRNG(std::string& text, int low, int high, int& length);

// Replaces graphic characters by plain ones, one for one: controls, shades and 224-255 by
// blanks, vertical lines and blocks by "|", 196 by "-", 205 by "=", other line characters by
// "+". Codes 32-175 (the font markers 147-166 among them) are unchanged.
void PLAINTXT(std::string& text);

}  // namespace screen
