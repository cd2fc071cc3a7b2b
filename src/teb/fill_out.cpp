// Alt-F: the fill-out. The field table is built at the first fill-out (with the date written
// over "&DATE"), then the user is led from field to field, page by page, and types each
// value; the values become part of the form text. A filled-out form cannot be saved: its name
// shows as "CantSave" until a form is loaded or created.
#include <algorithm>
#include <string>

#include "lib/form/auto_fields.h"
#include "lib/form/typing_sets.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"
#include "teb/text_entry.h"

namespace teb {

namespace {

using platform::ctrl::kEnter, platform::ctrl::kEsc;

}  // namespace

void Designer::fillOut() {
  if (fields.empty()) {
    fields =
        form::buildFieldTable(doc.text, doc.lines, form::dateText(platform::machine().clock()));
  }
  if (fields.empty()) return showNotice(colours, "No AutoEdit Fields");
  doc.filledOut = true;
  doc.name = kFilledOutName;
  view.topLine = 1;
  view.leftColumn = 1;
  view.screenRow = 2;
  redraw();
  std::size_t k = 0;
  while (k < fields.size()) {
    const form::AutoField field = fields[k];
    if (field.line - view.topLine + 1 > view.page) {
      // The next page, as PgDn turns it, from its first line and column.
      view.topLine = view.topLine + kPageDownReach < doc.lines
                         ? view.topLine + view.page
                         : std::max(1, doc.lines - view.page + 1);
      view.screenRow = 2;
      view.leftColumn = 1;
      redraw();
      continue;
    }
    // The field is always wholly on the screen: the view moves sideways when it must.
    const int left = form::fieldViewLeft(field, view.leftColumn);
    view.line = field.line;
    view.column = field.column;
    view.screenRow = field.line - view.topLine + 2;
    if (left != view.leftColumn) {
      view.leftColumn = left;
      redraw();
    }
    view.screenColumn = field.column - view.leftColumn + 1;
    form::clearFieldMarkers(doc.text, field);
    std::string value = form::fieldText(doc.text, field);
    platform::Cursor& cursor = platform::machine().video().cursor();
    cursor.row = view.screenRow;
    cursor.col = view.screenColumn;
    const int ended = editTextSpace(
        *this, value, field.numeric ? form::numericTypingSet() : form::textTypingSet(),
        field.width());
    // Esc: the field stays as cleared and the fill-out ends.
    if (ended == kEsc) return;
    form::fillField(doc.text, field, value);
    k = ended == kEnter ? k + 1 : form::fieldBelow(fields, k);
  }
}

}  // namespace teb
