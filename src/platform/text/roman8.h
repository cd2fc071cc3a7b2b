// Roman-8, the LaserJet's own 8-bit symbol set, as Unicode: the set the LaserJet job selects
// (ESC ( 8U), so the print-line renderer needs the way in and the emulated printer the way
// out. Codes 0-127 are ASCII; 128-159 are control codes; 160-254 are the letters below; 255
// is undefined.
#pragma once

#include <cstdint>

namespace platform {

// The character a Roman-8 code 160-254 prints, 0 for every other code.
char32_t roman8HighToUnicode(std::uint8_t code);
// The Roman-8 code 160-254 of a character, or -1 when the set has none.
int unicodeToRoman8High(char32_t ch);

}  // namespace platform
