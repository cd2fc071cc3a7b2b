// Alt-F: the fill-out. The field table is built at the first fill-out (with the date written
// over "&DATE"), then the user is led from field to field, page by page, and types each
// value; the values become part of the form text. A filled-out form cannot be saved: its name
// shows as "CantSave" until a form is loaded or created.
#include <algorithm>
#include <string>

#include "lib/form/auto_fields.h"
#include "lib/form/centring.h"
#include "lib/form/typing_sets.h"
#include "lib/minput/minput.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"
#include "teb/text_entry.h"

namespace teb {

namespace {

namespace sc = platform::scan;
constexpr int kEnter = 13, kEsc = 27;
// The field's exit keys, in this order: Alt-C, F1, PgDn, Down (FLDINPUT reports the place).
constexpr int kCentreKey = 1, kHelpKey = 2;

// Edits value in a field of width cells at the text cursor, in the reverse attribute: Alt-C
// centres the text and F1 shows the keypad help, and editing goes on. The key that ended it:
// Enter, Esc, or 3 for PgDn and 4 for Down.
int editFieldText(const Designer& d, std::string& value, const std::string& allowedChars,
                  int width) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  const int row = cursor.row;
  const int col = cursor.col;
  for (;;) {
    cursor.row = row;
    cursor.col = col;
    std::string allowed = allowedChars;
    std::string exitKeys{static_cast<char>(sc::altLetter('C')), static_cast<char>(sc::kF1),
                         static_cast<char>(sc::kPgDn), static_cast<char>(sc::kDown)};
    std::string mask;
    int length = width;
    int key = ' ';
    int colour = d.colours.reverse();
    minput::FLDINPUT(value, allowed, exitKeys, mask, length, key, colour);
    screen::PAINTBOX(row, col, row, std::min(platform::kScreenCols, col + length - 1),
                     d.colours.normal());
    if (key == kCentreKey) {
      value = form::centredText(value, width);
    } else if (key == kHelpKey) {
      prtline::KEYHELP();
    } else if (key > 0) {
      return key;
    }
    // Anything else (a one-cell field hands back each character typed) edits on.
  }
}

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
    const int ended = editFieldText(
        *this, value, field.numeric ? form::numericTypingSet() : form::textTypingSet(),
        field.width());
    // Esc: the field stays as cleared and the fill-out ends.
    if (ended == kEsc) return;
    form::fillField(doc.text, field, value);
    k = ended == kEnter ? k + 1 : form::fieldBelow(fields, k);
  }
}

}  // namespace teb
