// PC-8, Roman-8 and the two other symbol sets mapped to Unicode.
#include "platform/pcl/symbol_sets.h"

#include "platform/text/cp437.h"
#include "platform/text/roman8.h"

namespace pcl {

// Maps a set selection to one of four sets and a byte to its character in the set. An undefined
// byte gives 0 and keeps its width: 0xE9 is U+00E9 in Latin1 but 0 in Ascii.
SymbolSet symbolSetFor(double value, char letter) {
  if (value == 10 && letter == 'U') return SymbolSet::Pc8;
  if (value == 0 && letter == 'N') return SymbolSet::Latin1;
  if (value == 0 && letter == 'U') return SymbolSet::Ascii;
  return SymbolSet::Roman8;
}

bool isControlCode(std::uint8_t byte, SymbolSet set) {
  if (byte < 0x20) return true;
  // PC-8 has glyphs at 0x80 to 0x9F, so it is left out here.
  return set != SymbolSet::Pc8 && byte >= 0x80 && byte < 0xA0;
}

char32_t toUnicode(std::uint8_t byte, SymbolSet set) {
  if (set == SymbolSet::Pc8) return platform::cp437ToUnicode(byte);
  if (byte < 0x80) return byte == 0x7F ? 0 : byte;
  switch (set) {
    case SymbolSet::Pc8: break;
    case SymbolSet::Ascii: return 0;
    case SymbolSet::Latin1: return byte >= 0xA0 ? byte : 0;
    case SymbolSet::Roman8: return platform::roman8HighToUnicode(byte);
  }
  return 0;
}

}  // namespace pcl
