// The PCL drawings of the single line and block characters: for each, the relative moves and
// rules that draw it in its 30 x 50 dot cell, from the cell's reference point (left edge, on
// the baseline) to the next cell's. The sizes are the ones the forms were laid out with,
// including those that do not end flush with the cell (the double verticals of 210 and 214
// reach 5 dots below it, the double arms of 212 5 dots into the next cell, and the upper inner
// vertical of 204 is 19 dots long), and the middle move of 186 ends in a lower-case "x".
#include "lib/prtline/laser_glyphs.h"

#include <array>

namespace prtline {
namespace {

struct Glyph {
  unsigned char code;
  const char* commands;  // PCL commands without their ESC, separated by blanks
};

constexpr Glyph kGlyphs[] = {
    // 179 single vertical
    {179, "*p+14x-36Y *c3a50bP *p+16x+36Y"},
    // 180 single vertical, single left arm
    {180, "*p+14x-36Y *c3a50bP *p-14x+20Y *c17a3bP *p+30x+16Y"},
    // 181 single vertical, double left arms
    {181, "*p+14x-36Y *c3a50bP *p-14x+15Y *c17a3bP *p+10Y *c17a3bP *p+30x+11Y"},
    // 182 double vertical, single left arm
    {182, "*p+9x-36Y *c3a50bP *p+10X *c3a50bP *p-19x+20Y *c9a3bP *p+30x+16Y"},
    // 183 single left arm, double down
    {183, "*p-16Y *c22a3bP *p+9X *c3a30bP *p+10X *c3a30bP *p+11x+16Y"},
    // 184 double left arms, single down
    {184, "*p+14x-21Y *c3a35bP *p-14X *c14a3bP *p+10Y *c14a3bP *p+30x+11Y"},
    // 185 double vertical, double left arms
    {185, "*p+9x-36Y *c3a18bP *p+25Y *c3a25bP *p-9x-10Y *c12a3bP *p+10Y *c12a3bP "
          "*p+19x-25Y *c3a50bP *p+11x+36Y"},
    // 186 double vertical
    {186, "*p+9x-36Y *c3a50bP *p+10x *c3a50bP *p+11x+36Y"},
    // 187 double corner, left and down
    {187, "*p-11Y *c12a3bP *p+9X *c3a25bP *p-9x-10Y *c22a3bP *p+19X *c3a35bP "
          "*p+11x+21Y"},
    // 188 double corner, left and up
    {188, "*p+9x-36Y *c3a18bP *p-9x+15Y *c9a3bP *p+19x-15Y *c3a28bP *p-19x+25Y "
          "*c19a3bP *p+30x+11Y"},
    // 189 single left arm, double up
    {189, "*p-16Y *c22a3bP *p+9x-20Y *c3a20bP *p+10X *c3a20bP *p+11x+36Y"},
    // 190 double left arms, single up
    {190, "*p+14x-36Y *c3a28bP *p-14x+15Y *c14a3bP *p+10Y *c14a3bP *p+30x+11Y"},
    // 191 single corner, left and down
    {191, "*p-16Y *c14a3bP *p+14X *c3a30bP *p+16x+16Y"},
    // 192 single corner, up and right
    {192, "*p+14x-16Y *c16a3bP *p-20Y *c3a20bP *p+16x+36Y"},
    // 193 single horizontal, single up
    {193, "*p-16Y *c30a3bP *p+14x-20Y *c3a20bP *p+16x+36Y"},
    // 194 single horizontal, single down
    {194, "*p-16Y *c30a3bP *p+14X *c3a30bP *p+16x+16Y"},
    // 195 single vertical, single right arm
    {195, "*p+14x-36Y *c3a50bP *p+3x+20Y *c13a3bP *p+13x+16Y"},
    // 197 single cross
    {197, "*p-16Y *c30a3bP *p+14x-20Y *c3a50bP *p+16x+36Y"},
    // 198 single vertical, double right arms
    {198, "*p+14x-36Y *c3a50bP *p+3x+15Y *c13a3bP *p+10Y *c13a3bP *p+13x+11Y"},
    // 199 double vertical, single right arm
    {199, "*p+9x-36Y *c3a50bP *p+10X *c3a50bP *p+3x+20Y *c8a3bP *p+8x+16Y"},
    // 200 double corner, up and right
    {200, "*p+9x-36Y *c3a28bP *p+10X *c3a18bP *p+15Y *c11a3bP *p-10x+10Y *c21a3bP "
          "*p+21x+11Y"},
    // 201 double corner, down and right
    {201, "*p+9x-21Y *c3a35bP *c21a3bP *p+10x+10Y *c3a25bP *c11a3bP *p+11x+11Y"},
    // 202 double horizontal, double up
    {202, "*p-11Y *c30a3bP *p-10Y *c9a3bP *p+22X *c8a3bP *p-13x-15Y *c3a18bP "
          "*p+10X *c3a18bP *p+11x+36Y"},
    // 203 double horizontal, double down
    {203, "*p-21Y *c30a3bP *p+10Y *c9a3bP *p+19X *c11a3bP *p-10X *c3a25bP *p+10X "
          "*c3a25bP *p+11x+11Y"},
    // 204 double vertical, double right arms
    {204, "*p+9x-36Y *c3a50bP *p+10X *c3a19bP *p+25Y *c3a25bP *p-10Y *c11a3bP "
          "*p+10Y *c11a3bP *p+11x+11Y"},
    // 206 double cross
    {206, "*p+9x-36Y *c3a18bP *p+25Y *c3a25bP *p+10x-25Y *c3a18bP *p+25Y *c3a25bP "
          "*p-19x-10Y *c12a3bP *p+19X *c11a3bP *p-19x+10Y *c12a3bP *p+19X "
          "*c11a3bP *p+11x+11Y"},
    // 207 double horizontal, single up
    {207, "*p-21Y *c30a3bP *p+10Y *c30a3bP *p+14x-25Y *c3a15bP *p+16x+36Y"},
    // 208 single horizontal, double up
    {208, "*p+9x-36Y *c3a20bP *p+10X *c3a20bP *p-19x+20Y *c30a3bP *p+30x+16Y"},
    // 209 double horizontal, single down
    {209, "*p-21Y *c30a3bP *p+10Y *c30a3bP *p+14X *c3a25bP *p+16x+11Y"},
    // 210 single horizontal, double down
    {210, "*p-16Y *c30a3bP *p+9X *c3a35bP *p+10X *c3a35bP *p+11x+16Y"},
    // 211 double up, single right arm
    {211, "*p+9x-36Y *c3a20bP *p+10X *c3a20bP *p-10x+20Y *c21a3bP *p+21x+16Y"},
    // 212 single up, double right arms
    {212, "*p+14x-36Y *c3a28bP *p+15Y *c21a3bP *p+10Y *c21a3bP *p+16x+11Y"},
    // 213 single down, double right arms
    {213, "*p+14x-21Y *c3a35bP *c16a3bP *p+10Y *c16a3bP *p+16x+11Y"},
    // 214 double down, single right arm
    {214, "*p+9x-16Y *c3a35bP *c21a3bP *p+10X *c3a35bP *p+11x+16Y"},
    // 215 double vertical, single horizontal
    {215, "*p+9x-36Y *c3a50bP *p+10X *c3a50bP *p-19x+20Y *c30a3bP *p+30x+16Y"},
    // 216 single vertical, double horizontal
    {216, "*p-21Y *c30a3bP *p+10Y *c30a3bP *p+14x-25Y *c3a50bP *p+16x+36Y"},
    // 217 single corner, left and up
    {217, "*p-16Y *c14a3bP *p+14x-20Y *c3a23bP *p+16x+36Y"},
    // 218 single corner, down and right
    {218, "*p+14x-16Y *c16a3bP *c3a30bP *p+16x+16Y"},
    // 221 left half block
    {221, "*p-36Y *c15a50bP *p+30x+36Y"},
    // 222 right half block
    {222, "*p+15x-36Y *c15a50bP *p+15x+36Y"},
};

// The commands of one glyph, each preceded by its ESC.
std::string withEscapes(const char* commands) {
  std::string out;
  for (const char* p = commands; *p != '\0'; ++p) {
    if (p == commands || p[-1] == ' ') out += '\x1b';
    if (*p != ' ') out += *p;
  }
  return out;
}

}  // namespace

const std::string& singleGlyph(unsigned char code) {
  static const std::array<std::string, 256> table = [] {
    std::array<std::string, 256> t{};
    for (const Glyph& g : kGlyphs) t[g.code] = withEscapes(g.commands);
    return t;
  }();
  return table[code];
}

}  // namespace prtline
