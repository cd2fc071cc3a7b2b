// Code page 437 as Unicode: the PC's glyphs for all 256 codes, 0-31 and 127 included (a cell
// is never sent to a terminal as its raw byte), an ASCII look-alike tier for terminals whose
// font lacks the glyphs, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <string>

#include "platform/text/utf8.h"  // the glyphs go out and come in as UTF-8

namespace platform {

char32_t cp437ToUnicode(std::uint8_t code);
// The printable ASCII stand-in of a code: single lines + - |, double lines # = H, blocks @,
// shades . : %, arrows ^ v < >, bullets *, accented letters bare (one table, cp437.cpp).
char cp437ToAscii(std::uint8_t code);
// The code page 437 code of a Unicode character, or -1 when it has none. Codes 0-31 and 127
// map from their glyphs, not from the control characters.
int unicodeToCp437(char32_t ch);

}  // namespace platform
