// UTF-8 glyphs to code page 437 bytes, through the platform's glyph table.
#include "lib/form/glyph_text.h"

#include "platform/cp437.h"

namespace form {

namespace {

// Reads one UTF-8 character at pos; false (and pos past the bad byte) for a broken one.
bool nextChar(std::string_view s, std::size_t& pos, char32_t& out) {
  const auto lead = static_cast<unsigned char>(s[pos++]);
  int more = 0;
  if (lead < 0x80) {
    out = lead;
    return true;
  }
  if ((lead & 0xE0) == 0xC0) {
    more = 1;
    out = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    more = 2;
    out = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    more = 3;
    out = lead & 0x07;
  } else {
    return false;
  }
  for (int i = 0; i < more; ++i) {
    if (pos >= s.size()) return false;
    const auto c = static_cast<unsigned char>(s[pos]);
    if ((c & 0xC0) != 0x80) return false;
    out = (out << 6) | (c & 0x3F);
    ++pos;
  }
  return true;
}

}  // namespace

std::string glyphText(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    char32_t ch = 0;
    const int code = nextChar(utf8, pos, ch) ? platform::unicodeToCp437(ch) : -1;
    out += code < 0 ? '?' : static_cast<char>(static_cast<unsigned char>(code));
  }
  return out;
}

}  // namespace form
