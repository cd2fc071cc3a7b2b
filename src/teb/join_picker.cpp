// The join picker's window and its highlight.
#include "teb/join_picker.h"

#include <array>
#include <string>

#include "lib/form/glyph_text.h"
#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"

namespace teb {

namespace {

namespace sc = platform::scan;

// The frame runs from column 8 to column 75: two corners, 58 and 7 horizontals and the tee between
// them make 68 cells. Each row drawn below has to come to that width, or the right side is broken.
constexpr int kTopRow = 13, kBottomRow = 23, kLeft = 7, kRight = 76, kTextColumn = 8;
constexpr int kFirstPickRow = 16, kLastPickRow = 22;
// Sixteen characters three columns apart end at 19 + 15 * 3 = 64. The first stands at 19 because a
// side and ten blanks precede it from column 8; drawWindow's spacing and these limits must change
// together.
constexpr int kFirstPickColumn = 19, kLastPickColumn = 64, kPickStep = 3;
// Rows 18 and 20 hold fewer characters: moving left stops at column 55, moving right beyond
// column 56 wraps to the first.
constexpr int kShortRowLastLeft = 55, kShortRowLastRight = 56;
constexpr int kHighlightAttr = 112;
using platform::ctrl::kEnter, platform::ctrl::kEsc;

// The four rows of characters, on rows 16, 18, 20 and 22.
const std::array<const char*, 4> kPickRows = {
    "┌─┬┐╔═╦╗╒╤╦╕╓┬╥╖",
    "├╞╡┤╠╟╢╣█▄▀▌▐",
    "│┼╪│║╬╫║┼╪╬╫",
    "└─┴┘╚═╩╝╘╧╩╛╙╨┴╜",
};

// The glyph is a string because a line character takes several bytes in UTF-8.
std::string repeated(const char* glyph, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += glyph;
  return s;
}

void drawWindow(const form::DisplayColours& colours, int lastPicked) {
  screen::FILLBOX(kTopRow, kLeft, kBottomRow, kRight, form::kPlainAttr, ' ');
  const int normal = colours.normal();
  auto line = [&](int row, const std::string& utf8) {
    screen::WRITEAT(row, kTextColumn, normal, form::glyphText(utf8));
  };
  line(13, "┌" + repeated("─", 58) + "┬" + repeated("─", 7) + "┐");
  // The arrow is the codes 17, 196, 196, 217; the last pick shows as its own code.
  screen::WRITEAT(14, kTextColumn, normal,
                  form::glyphText("│  Use Cursor keys to select,  ◄──┘ = Pick,  ESC = cancel  │   ") +
                      static_cast<char>(lastPicked) + form::glyphText("   │"));
  line(15, "├" + repeated("─", 58) + "┴" + repeated("─", 7) + "┤");
  for (int i = 0; i < 4; ++i) {
    std::string row = form::glyphText("│") + std::string(10, ' ');
    for (const char c : form::glyphText(kPickRows[static_cast<std::size_t>(i)])) {
      row += c;
      row += "  ";
    }
    // Padded after the conversion, when one byte is one column: 1 + 10 + 16 * 3 = 59 cells on a
    // full row, fewer on a short one, then 67 and the side.
    row.resize(67, ' ');
    row += form::glyphText("│");
    screen::WRITEAT(kFirstPickRow + 2 * i, kTextColumn, normal, row);
    if (i < 3) line(kFirstPickRow + 2 * i + 1, "│" + std::string(66, ' ') + "│");
  }
  line(23, "└" + repeated("─", 66) + "┘");
}

// The wraps test for equality, so the position must start on rows 16 to 22 in steps of 2 and
// columns 19 to 64 in steps of 3. Up and Down keep the column, so row 16, column 64 leads down to
// a blank on row 18.
void movePicker(JoinPicker& p, std::uint8_t scan) {
  const bool shortRow = p.row == 18 || p.row == 20;
  switch (scan) {
    case sc::kUp: p.row = p.row == kFirstPickRow ? kLastPickRow : p.row - 2; break;
    case sc::kDown: p.row = p.row == kLastPickRow ? kFirstPickRow : p.row + 2; break;
    case sc::kLeft:
      p.column = p.column == kFirstPickColumn ? kLastPickColumn : p.column - kPickStep;
      // From column 19 the wrap gives 64, which is pulled back to 55; so is a column beyond the
      // short row's end that was reached from a full row.
      if (shortRow && p.column > kShortRowLastLeft) p.column = kShortRowLastLeft;
      break;
    case sc::kRight:
      p.column = p.column == kLastPickColumn ? kFirstPickColumn : p.column + kPickStep;
      if (shortRow && p.column > kShortRowLastRight) p.column = kFirstPickColumn;
      break;
    default: break;
  }
}

}  // namespace

std::optional<unsigned char> pickJoinCharacter(const form::DisplayColours& colours,
                                               JoinPicker& picker) {
  drawWindow(colours, picker.lastPicked);
  platform::Video& video = platform::machine().video();
  const std::string exitList{static_cast<char>(sc::kUp), static_cast<char>(sc::kDown),
                             static_cast<char>(sc::kLeft), static_cast<char>(sc::kRight)};
  for (;;) {
    // The pick is read back from the screen, so the window must be drawn before this loop starts.
    const unsigned char under = video.at(picker.row, picker.column).ch;
    const std::string shown(1, static_cast<char>(under));
    screen::WRITEAT(picker.row, picker.column, kHighlightAttr, shown);
    video.cursor().row = picker.row;
    video.cursor().col = picker.column;
    const std::uint8_t k = minput::askKey(shown, "", exitList, kHighlightAttr).exitKey;
    // The highlight is taken off before the key is looked at, so neither a move nor a return
    // leaves it behind.
    screen::WRITEAT(picker.row, picker.column, colours.normal(), shown);
    if (k == 0) continue;
    if (k == kEsc) {
      picker.lastPicked = 0;
      return std::nullopt;
    }
    if (k == kEnter) {
      picker.lastPicked = under;
      return under;
    }
    movePicker(picker, k);
  }
}

}  // namespace teb
