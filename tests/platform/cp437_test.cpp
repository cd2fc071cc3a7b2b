/*
 * Checks the conversions between code page 437, Unicode and ASCII against glyphs written out as
 * UTF-8 literals. decodeUtf8 turns a literal into one element per character, so a glyph's place in
 * its table row gives its code: row 8, place 2 is code 130. The first test compares the Unicode
 * side with that table, and the later ones check the way back and the ASCII substitutes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text/cp437.h"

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

// Takes well-formed UTF-8 only: the lead byte alone decides the length, and continuation bytes are
// not checked.
std::u32string decodeUtf8(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    const unsigned char b = static_cast<unsigned char>(s[i]);
    const int len = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // The lead byte gives its low bits, each later byte six more: C3 A9 is 3, then 3 * 64 + 0x29 =
    // 0xE9.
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
    // Stops here on a bad row, since the loop below indexes sixteen glyphs.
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
    // 0x80 to 0x9F are control characters too; 0xA0, the no-break space of code 255, passes.
    EXPECT_TRUE(g >= 0x20 && g != 0x7F && !(g >= 0x80 && g < 0xA0)) << "code " << code;
    const char a = cp437ToAscii(static_cast<std::uint8_t>(code));
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << "code " << code;
  }
}

TEST(Cp437, TypedCharactersMapBack) {
  // Starts at 1 because codes 0 and 32 share the blank, which can map back to just one.
  for (int code = 1; code < 256; ++code) {
    EXPECT_EQ(unicodeToCp437(cp437ToUnicode(static_cast<std::uint8_t>(code))), code) << code;
  }
  EXPECT_EQ(unicodeToCp437(U'\u00E9'), 130);  // e acute
  EXPECT_EQ(unicodeToCp437(U'\u20AC'), -1);   // the euro sign has no code
}

TEST(Cp437, AsciiTierKeepsEachKindOfGlyphApart) {
  struct Case {
    std::string glyphs;  // as they look
    std::string ascii;
  };
  const Case cases[] = {
      {"┌─┬─┐│├┼┤└┴┘", "+-+-+|++++++"},  // single lines
      {"╔═╦═╗║╠╬╣╚╩╝", "#=#=#H######"},  // double lines
      {"╒═╤╕│╞╪╡╘╧╛", "====|======"},     // double horizontal: the double line's "="
      {"╓─╥╖║╟╫╢╙╨╜", "H-HHHHHHHHH"},        // double vertical: "H"
      {"█▄▀▌▐", "@@@@@"},                     // blocks
      {"░▒▓", ".:%"},                         // shades, light to dark
      {"≡·", "~."},                           // continuous-shade and field markers
      {"↑↓◄►←→↕", "^v<><>|"},                 // arrows
      {"■•", "**"},                           // bullets
      {"ôöÜ¢£", "ooUcL"},                     // accented letters (the font markers) bare
      {"Az~ ", "Az~ "},
  };
  for (const Case& c : cases) {
    const std::u32string glyphs = decodeUtf8(c.glyphs);
    // Counts characters, not bytes: a box glyph is three bytes in UTF-8.
    ASSERT_EQ(glyphs.size(), c.ascii.size()) << c.glyphs;
    std::string got;
    // Each glyph listed needs a code, as -1 would become 255 in the cast.
    for (char32_t g : glyphs) got += cp437ToAscii(static_cast<std::uint8_t>(unicodeToCp437(g)));
    EXPECT_EQ(got, c.ascii) << c.glyphs;
  }
}

}  // namespace
}  // namespace platform
