// The symbol sets of the emulated printer: which character a byte prints as. Roman-8, the
// LaserJet's default and what the programs select (ESC ( 8U), is an 8-bit set whose codes
// 0-31 and 128-159 are control codes; ISO 8859-1 (ESC ( 0N) and ASCII (ESC ( 0U) are the two
// others a control-code file is likely to ask for. Any other set selected leaves Roman-8.
#pragma once

#include <cstdint>

namespace pcl {

enum class SymbolSet : std::uint8_t { Roman8, Latin1, Ascii };

// The set an ESC ( <value><letter> selects, or Roman8 for one the printer lacks.
SymbolSet symbolSetFor(double value, char letter);

// The Unicode character a byte of printable text shows in set, or 0 when the byte prints
// nothing but still takes a character's width (an undefined position).
char32_t toUnicode(std::uint8_t byte, SymbolSet set);

}  // namespace pcl
