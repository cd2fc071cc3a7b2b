// The symbol sets of the emulated printer: which character a byte prints as.
//   PC-8 (ESC ( 10U)  code page 437, every code 32-255 a glyph: lines, boxes, shades and the
//                     PC's letters. A job that selects no set is read in it, as the printers
//                     the Other print mode is made for print such a job.
//   Roman-8 (ESC ( 8U) what the LaserJet job selects: an 8-bit set whose codes 128-159 are
//                     control codes.
//   ISO 8859-1 (ESC ( 0N) and ASCII (ESC ( 0U), the two others a control-code file is likely
//                     to ask for.
// Any other set selected is read as Roman-8. Codes 0-31 are control codes in every set.
#pragma once

#include <cstdint>

namespace pcl {

enum class SymbolSet : std::uint8_t { Pc8, Roman8, Latin1, Ascii };

// The set after a reset and at the start of a job.
inline constexpr SymbolSet kDefaultSymbolSet = SymbolSet::Pc8;

// The set an ESC ( <value><letter> selects, or Roman8 for one the printer lacks.
SymbolSet symbolSetFor(double value, char letter);

// Whether a byte 32-255 is a control code of the set: it prints nothing and takes no room.
bool isControlCode(std::uint8_t byte, SymbolSet set);

// The Unicode character a byte of printable text shows in set, or 0 when the byte prints
// nothing but still takes a character's width (an undefined position).
char32_t toUnicode(std::uint8_t byte, SymbolSet set);

}  // namespace pcl
