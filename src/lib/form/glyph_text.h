// Code page 437 texts written as their glyphs. The programs' pictures (help pages, keypad
// window, box art) are kept in the sources as UTF-8 so that they read as they look; this turns
// them into the code page 437 bytes that the screen cells hold. Every glyph of the table maps
// back, those of the codes 1-31 and 127 included (↕ is 18, ◄ 17, ► 16).
#pragma once

#include <string>
#include <string_view>

namespace form {

// The code page 437 bytes of a UTF-8 text; a character without a code, or a broken UTF-8
// sequence, becomes "?".
std::string glyphText(std::string_view utf8);

}  // namespace form
