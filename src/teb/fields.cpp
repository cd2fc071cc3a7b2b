// Alt-A: a fill-in field defined at the cursor, and the field table, emptied whenever a form is
// created or loaded or a row is inserted (the fill-out itself is in fill_out.cpp). The field
// lives in the form text as its markers (lib/form/auto_fields.h), so it is saved, loaded and
// printed with the form.
#include <optional>

#include "lib/form/auto_fields.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/letter_box.h"
#include "teb/marking_loop.h"
#include "teb/message_box.h"

namespace teb {

void Designer::addField() {
  // The field needs room for its type letter and one more cell.
  if (!form::fieldMayStartAt(view.column)) return platform::machine().beep();
  const std::optional<char> type = askLetter(colours, "Allow Numbers only or Text + Numbers?",
                                             "Press  N or T -->", kCancelHint, "NT");
  if (!type) return;
  redraw();
  const std::optional<FormView> second =
      markSecondCorner(*this, MarkingLoop{.mark = 'A', .highlight = true});
  if (!second) return;
  // Only the cursor's line gets the field, whatever line the second cursor is on.
  const std::optional<int> width =
      form::markedFieldWidth(view.line, view.column, second->line, second->column);
  if (!width) return platform::machine().beep();
  doc.text.replace(view.line, view.column, form::fieldMarkers(*type, *width));
}

void Designer::clearFields() { fields.clear(); }

}  // namespace teb
