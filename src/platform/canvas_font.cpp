// The canvas's 8 x 8 font: the characters the preview's scales print, drawn here as pictures
// ("#" a set pixel) so that a glyph can be read and corrected at a glance. The glyphs keep the
// right column and the bottom row clear so that neighbouring characters never touch.
#include <string_view>

#include "platform/canvas.h"

namespace platform {
namespace {

// Turns a character code into eight row bytes by searching a small table of pictures, with a
// hollow box standing in for a code the table lacks. glyphRows finds the picture and rowsOf packs
// it afresh on each call, so nothing is cached. The picture sizes are checked while compiling,
// which means a row drawn too long or too short stops the build instead of shifting pixels.
struct GlyphPicture {
  char code;
  std::string_view rows[kGlyphSize];
};

// Searched from the top, so the first entry for a code wins and the order is otherwise free. A row
// left out would be an empty string_view, which wellDrawn rejects.
constexpr GlyphPicture kPictures[] = {
    {' ', {"........", "........", "........", "........", "........", "........", "........", "........"}},
    {'0', {".####...", "##..##..", "##.###..", "######..", "###.##..", "##..##..", ".####...", "........"}},
    {'1', {"..##....", ".###....", "..##....", "..##....", "..##....", "..##....", "######..", "........"}},
    {'2', {".####...", "##..##..", "....##..", "..###...", ".##.....", "##......", "######..", "........"}},
    {'3', {".####...", "##..##..", "....##..", "..###...", "....##..", "##..##..", ".####...", "........"}},
    {'4', {"...###..", "..####..", ".##.##..", "##..##..", "#######.", "....##..", "....##..", "........"}},
    {'5', {"######..", "##......", "#####...", "....##..", "....##..", "##..##..", ".####...", "........"}},
    {'6', {"..###...", ".##.....", "##......", "#####...", "##..##..", "##..##..", ".####...", "........"}},
    {'7', {"######..", "....##..", "...##...", "..##....", ".##.....", ".##.....", ".##.....", "........"}},
    {'8', {".####...", "##..##..", "##..##..", ".####...", "##..##..", "##..##..", ".####...", "........"}},
    {'9', {".####...", "##..##..", "##..##..", ".#####..", "....##..", "...##...", ".###....", "........"}},
    {':', {"........", "..##....", "..##....", "........", "..##....", "..##....", "........", "........"}},
    {'C', {"..####..", ".##..##.", "##......", "##......", "##......", ".##..##.", "..####..", "........"}},
    {'R', {"######..", ".##..##.", ".##..##.", ".#####..", ".##.##..", ".##..##.", "###..##.", "........"}},
    {'l', {".###....", "..##....", "..##....", "..##....", "..##....", "..##....", ".####...", "........"}},
    {'o', {"........", "........", ".####...", "##..##..", "##..##..", "##..##..", ".####...", "........"}},
    {'w', {"........", "........", "##...##.", "##.#.##.", "#######.", "#######.", ".##.##..", "........"}},
};

// Its code is never compared. glyphRows(0) gets this box too, because no table entry has code 0.
constexpr GlyphPicture kMissing = {
    0, {"........", ".#####..", ".#...#..", ".#...#..", ".#...#..", ".#...#..", ".#####..", "........"}};

constexpr bool wellDrawn(const GlyphPicture& picture) {
  for (std::string_view row : picture.rows) {
    // Only the length is checked. A character other than "#" passes and becomes a clear pixel.
    if (row.size() != static_cast<std::size_t>(kGlyphSize)) return false;
  }
  return true;
}

// kMissing lies outside the table, so it needs its own check.
constexpr bool allWellDrawn() {
  for (const GlyphPicture& picture : kPictures) {
    if (!wellDrawn(picture)) return false;
  }
  return wellDrawn(kMissing);
}
static_assert(allWellDrawn(), "every glyph picture is 8 x 8");

constexpr std::array<std::uint8_t, kGlyphSize> rowsOf(const GlyphPicture& picture) {
  std::array<std::uint8_t, kGlyphSize> rows{};
  for (std::size_t y = 0; y < rows.size(); ++y) {
    unsigned bits = 0;
    // Each pixel pushes the earlier ones left, so the leftmost ends in bit 7: "##..##.." becomes
    // binary 11001100, 0xCC.
    for (char pixel : picture.rows[y]) bits = (bits << 1) | (pixel == '#' ? 1u : 0u);
    rows[y] = static_cast<std::uint8_t>(bits);
  }
  return rows;
}

}  // namespace

std::array<std::uint8_t, kGlyphSize> glyphRows(std::uint8_t code) {
  for (const GlyphPicture& picture : kPictures) {
    // Where plain char is signed, a code of 0x80 or more would be negative without the cast and
    // never match.
    if (static_cast<unsigned char>(picture.code) == code) return rowsOf(picture);
  }
  return rowsOf(kMissing);
}

}  // namespace platform
