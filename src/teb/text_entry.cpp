// Alt-T: the text space, the field it is edited in, and centring.
#include "teb/text_entry.h"

#include <algorithm>

#include "lib/form/centring.h"
#include "lib/form/char_classes.h"
#include "lib/form/typing_sets.h"
#include "lib/minput/minput.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"

namespace teb {

namespace {
namespace sc = platform::scan;
using platform::ctrl::kEnter, platform::ctrl::kEsc;
}  // namespace

// Alt-T runs through enterText, which measures the free cells at the cursor, lifts their text out
// of the form, has it edited and writes it back. The measuring stops before the first box
// boundary: in a 40-column form with the cursor at column 31 there is room for 10 cells, but a
// side at column 36 cuts the space to 5. The editing works on a string alone, so the form changes
// only when enterText stores the result.
int textSpaceWidth(const form::FormGrid& grid, const FormView& view, int columns) {
  const int room = columns < kViewColumns ? columns - view.screenColumn + 1
                                          : kViewColumns + 1 - view.screenColumn;
  for (int k = 0; k < room; ++k) {
    if (form::isBoxBoundary(grid.cell(view.line, view.column + k))) return k;
  }
  return std::max(0, room);
}

int editTextSpace(const Designer& d, std::string& value, const std::string& allowedChars,
                  int width, minput::EndRule endRule) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  const int row = cursor.row;
  const int col = cursor.col;
  // A one-cell space comes back here with every character typed: the field is described once.
  const std::uint8_t altC = sc::altLetter('C');
  minput::Field field{.allowed = allowedChars,
                      .exitKeys = {static_cast<char>(altC), static_cast<char>(sc::kF1),
                                   static_cast<char>(sc::kPgDn), static_cast<char>(sc::kDown)},
                      .length = width,
                      .colour = d.colours.reverse(),
                      .endRule = endRule};
  for (;;) {
    // The field starts at the machine's cursor, which editing moves, so each pass puts it back at
    // the saved start.
    cursor.row = row;
    cursor.col = col;
    field.value = value;
    const minput::FieldResult typed = minput::editField(field);
    // This is copied back before the ending key is looked at, so the caller's string holds the
    // edits even after Esc; a caller that cancels must drop it.
    value = typed.value;
    screen::PAINTBOX(row, col, row, std::min(kViewColumns, col + typed.length - 1),
                     d.colours.normal());
    if (typed.entered()) return kEnter;
    if (typed.escaped()) return kEsc;
    if (typed.exitedBy(altC)) {
      // No return here: the next pass loads the centred text into the field again.
      value = form::centredText(value, width);
    } else if (typed.exitedBy(sc::kF1)) {
      prtline::KEYHELP();
    } else if (typed.exitedBy(sc::kPgDn)) {
      return kSpacePageDown;
    } else if (typed.exitedBy(sc::kDown)) {
      return kSpaceDown;
    }
    // Anything else (a one-cell space hands back each character typed) edits on.
  }
}

void enterText(Designer& d) {
  const FormView& v = d.view;
  const int width = textSpaceWidth(d.doc.text, v, d.doc.columns);
  std::string value = d.doc.text.row(v.line).substr(static_cast<std::size_t>(v.column - 1),
                                                    static_cast<std::size_t>(width));
  // For an all-blank space find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
  // string is erased.
  value.erase(value.find_last_not_of(' ') + 1);
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = v.screenRow;
  cursor.col = v.screenColumn;
  const int key = editTextSpace(d, value, form::textTypingSet(), width, minput::EndRule::Stop);
  // Page Down and Down store the text just as Enter does; Esc leaves the form's cells as they
  // were.
  if (key == kEnter || key == kSpacePageDown || key == kSpaceDown) {
    std::string cells = value;
    // Padding to the full width blanks out old text: "ABC" in a space of 10 is stored with 7
    // blanks after it.
    cells.resize(static_cast<std::size_t>(width), ' ');
    d.doc.text.replace(v.line, v.column, cells);
  }
}

}  // namespace teb
