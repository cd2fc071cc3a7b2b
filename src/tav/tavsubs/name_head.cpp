// NAMEHEAD: the frame of the name screen that adding, editing and viewing a name share, with
// the field labels and the ruling between the fields.
#include <array>

#include "lib/form/glyph_text.h"
#include "lib/screen/screen.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

// Rows 8 to 23, each from column 1.
constexpr std::array<const char*, 16> kRows = {
    "├──────────────────────────┬┤First & MI──────────────┤Last─────────────────────┤",
    "│                   Name   │                         │                         │",
    "│                          ╞═════════════════════════╧═════════════════════════╡",
    "│ Title (Name/Comment/?)   │                                                   │",
    "│                          ╞═══════════════════════════════════════════════════╡",
    "│    Company (Comment/?)   │                                                   │",
    "│                          ╞═══════════════════════════════════════════════════╡",
    "│  Street (Floor/Code/?)   │                                                   │",
    "│                          ╞══════════════════════════════════════════════╤════╡",
    "│             City│State   │                                              │    │",
    "│                          ╞════════════╤════╤════════════════╤═════╤═════╧════╡",
    "│     Zip Code│Phone│Key   │            │    │                │     │          │",
    "│                          ╞════════════╧════╧════════════════╧═════╧══════════╡",
    "│      Message (Printed)   │                                                   │",
    "│                          ╞═══════════════════════════════╤═══════════════════╡",
    "│     Comment│Salutation   │                               │                   │",
};
// Closes the two dividers that reach the bottom: drawn from column 28, its joints fall in columns
// 28 and 60, under the bars of the comment and salutation row. Moving a divider in the last row
// means changing this string too.
constexpr const char* kBottomRow = "┴───────────────────────────────┴";
constexpr int kFirstRow = 8;

}  // namespace

// fg and bg colour only the frame, while attr colours all the text. Nothing under the screen is
// saved, so a caller that needs the old picture must keep it itself.
void NAMEHEAD(int fg, int bg, int attr, int nameCount, int /*ignored*/,
              const std::string& phoneMask, const std::string& mailMask) {
  // The frame has to come first, since the rows below run from column 1 to 80 and lay their joints
  // over its sides.
  screen::FRAMEWIN(2, 3, 79, 23, "", 1, 0, fg, bg, 0);
  int row = 2, col = 58;
  SAYAT(row, col, attr, "\xB4" + std::to_string(nameCount) + " Existing Names");
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    // The index gives the screen row: the zip, phone and key row is element 11, so it lands on row
    // 19. Inserting a row shifts those after it, and the fixed positions of the masks and the
    // bottom row must follow.
    row = kFirstRow + static_cast<int>(i);
    col = 1;
    SAYAT(row, col, attr, form::glyphText(kRows[i]));
  }
  row = 24;
  col = 28;
  SAYAT(row, col, attr, form::glyphText(kBottomRow));
  row = 19;
  col = 30;
  // The masks go on after the rows, because the blanks of row 19 would wipe them out. From column
  // 30 the mail mask has 11 columns before the divider in 41; from column 48 the phone mask has 15
  // before the one in 63.
  SAYAT(row, col, attr, mailMask);
  row = 19;
  col = 48;
  SAYAT(row, col, attr, phoneMask);
}

}  // namespace tav
