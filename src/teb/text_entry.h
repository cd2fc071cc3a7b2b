// Alt-T: typing text into the form. The text space starts at the cursor and runs to the right
// edge of the screen (or of a narrower form), cut short before the first line, block, shade
// or marker character (any code of 127 or above), so that text typed inside a box stays
// inside it. The space is edited as one field; Alt-C centres the text in it and F1 shows the
// cursor keypad help.
#pragma once

#include <string>

#include "lib/form/form_grid.h"
#include "lib/minput/minput.h"
#include "teb/form_view.h"

namespace teb {

class Designer;

// The number of cells of the text space at the view's cursor (0 on a line character).
int textSpaceWidth(const form::FormGrid& grid, const FormView& view, int columns);

// Edits value in a space of width cells at the text cursor, in the reverse attribute: Alt-C
// centres the text and F1 shows the keypad help, and editing goes on. The key that ended it:
// 13 Enter, 27 Esc, kSpacePageDown or kSpaceDown. Alt-T and the fill-out both type this way;
// Alt-T's typing stops at the space's end (minput::EndRule::Stop), so that a box side is
// never typed against.
inline constexpr int kSpacePageDown = 3, kSpaceDown = 4;
int editTextSpace(const Designer& d, std::string& value, const std::string& allowedChars,
                  int width, minput::EndRule endRule = minput::EndRule::Overwrite);

// The whole text entry at the designer's cursor.
void enterText(Designer& d);

}  // namespace teb
