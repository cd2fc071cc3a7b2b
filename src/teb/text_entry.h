// Alt-T: typing text into the form. The text space starts at the cursor and runs to the right
// edge of the screen (or of a narrower form), cut short before the first line, block, shade
// or marker character (any code of 127 or above), so that text typed inside a box stays
// inside it. The space is edited as one field; Alt-C centres the text in it and F1 shows the
// cursor keypad help.
#pragma once

#include <string>

#include "lib/form/form_grid.h"
#include "teb/form_view.h"

namespace teb {

class Designer;

// The number of cells of the text space at the view's cursor (0 on a line character).
int textSpaceWidth(const form::FormGrid& grid, const FormView& view, int columns);

// The whole text entry at the designer's cursor.
void enterText(Designer& d);

}  // namespace teb
