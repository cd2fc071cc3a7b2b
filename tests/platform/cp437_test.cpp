#include <gtest/gtest.h>

#include <string>

#include "platform/cp437.h"

namespace platform {
namespace {

// The PC's screen glyphs, sixteen codes a row; code 0 shows as a blank, 255 as a no-break space.
const char* const kGlyphRows[16] = {
      " ☺☻♥♦♣♠•◘○◙♂♀♪♫☼",
      "►◄↕‼¶§▬↨↑↓→←∟↔▲▼",
      " !\"#$%&'()*+,-./",
      "0123456789:;<=>?",
      "@ABCDEFGHIJKLMNO",
      "PQRSTUVWXYZ[\\]^_",
      "`abcdefghijklmno",
      "pqrstuvwxyz{|}~⌂",
      "ÇüéâäàåçêëèïîìÄÅ",
      "ÉæÆôöòûùÿÖÜ¢£¥₧ƒ",
      "áíóúñÑªº¿⌐¬½¼¡«»",
      "░▒▓│┤╡╢╖╕╣║╗╝╜╛┐",
      "└┴┬├─┼╞╟╚╔╩╦╠═╬╧",
      "╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀",
      "αßΓπΣσµτΦΘΩδ∞φε∩",
      "≡±≥≤⌠⌡÷≈°∙·√ⁿ²■ ",
};

std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len; ++k) c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out += c;
    i += static_cast<std::size_t>(len);
  }
  return out;
}

TEST(Cp437, EveryCodeHasItsPcGlyph) {
  for (int row = 0; row < 16; ++row) {
    const std::u32string glyphs = decodeUtf8(kGlyphRows[row]);
    ASSERT_EQ(glyphs.size(), 16u) << "row " << row;
    for (int k = 0; k < 16; ++k) {
      const int code = row * 16 + k;
      EXPECT_EQ(cp437ToUnicode(static_cast<std::uint8_t>(code)), glyphs[k]) << "code " << code;
    }
  }
}

TEST(Cp437, NoCodeReachesTheTerminalAsAControlCharacter) {
  for (int code = 0; code < 256; ++code) {
    const char32_t g = cp437ToUnicode(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << "code " << code;
    const char a = cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "code " << code;
  }
}

TEST(Cp437, TypedCharactersMapBack) {
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(unicodeToCp437(U'\u00E9'), 130);  // e acute
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);   // the euro sign has no code
}

TEST(Cp437, AsciiTierKeepsBoxesRecognisable) {
  const std::string top = {cp437ToAscii(218), cp437ToAscii(196), cp437ToAscii(194),
                           cp437ToAscii(205), cp437ToAscii(187)};
  EXPECT_EQ(top, "+-+=+");
  EXPECT_EQ(cp437ToAscii(179), '|');
  EXPECT_EQ(cp437ToAscii(186), '|');
  EXPECT_EQ(cp437ToAscii(177), '#');
  EXPECT_EQ(cp437ToAscii('A'), 'A');
}

}  // namespace
}  // namespace platform
