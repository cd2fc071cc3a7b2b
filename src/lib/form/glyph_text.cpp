// UTF-8 glyphs to code page 437 bytes, through the platform's glyph table.
#include "lib/form/glyph_text.h"

#include "platform/text/cp437.h"

namespace form {


std::string glyphText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t ch = 0;
    int code = -1;
    if (platform::nextUtf8(utf8, pos, ch)) {
      code = platform::unicodeToCp437(ch);
    } else {
      // A broken character is one '?', however many of its bytes came.
      ++pos;
      while (pos < utf8.size() && (static_cast<unsigned char>(utf8[pos]) & 0xC0) == 0x80) ++pos;
    }
    out += code < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(code));
  }
  return out;
}

}  // namespace form
