// The fill-out of a name's form (Alt-F in the preview) and its recalculation (Ctrl-F9, or Y
// to the recalculation question before printing). The fields are visited in table order, page
// by page, each edited in place on the screen; Up, F10 and PgUp act as Enter, Down and PgDn go
// to the first field on a lower row, Alt-C centres, F1 shows the editing keys and Esc ends the
// fill-out. Only the name's copy of the form changes; the next name starts from the file.
#include <algorithm>
#include <string>

#include "lib/form/auto_fields.h"
#include "lib/form/centring.h"
#include "lib/form/formula_calc.h"
#include "lib/form/typing_sets.h"
#include "lib/minput/minput.h"
#include "lib/prtline/help_pages.h"
#include "lib/screen/screen.h"
#include "platform/key.h"
#include "platform/machine.h"
#include "tav/mrgeform/form_run_steps.h"
#include "tav/tavsubs/msg_box.h"
#include "tav/tavsubs/tavsubs.h"

namespace tav {

namespace {

namespace sc = platform::scan;

constexpr int kPageRows = 22;
constexpr int kPageDownReach = 44;  // PgDn turns a full page while top row + 44 is below lines

const std::string& fieldExitKeys() {
  static const std::string keys{
      static_cast<char>(sc::kUp),   static_cast<char>(sc::kDown),
      static_cast<char>(sc::kF1 + 9), static_cast<char>(sc::kPgUp),
      static_cast<char>(sc::kPgDn), static_cast<char>(sc::kF1),
      static_cast<char>(sc::altLetter('C'))};
  return keys;
}

// Shows the fill-out's page: the form from the top row at row 2, the cursor kept there.
void showPage(const ListForm& form, const FormView& view) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = 2;
  cursor.col = 1;
  const int width = form.columns < platform::kScreenCols ? std::max(form.columns, 0)
                                                         : platform::kScreenCols;
  screen::SHOWBLK(form.text.rowsFrom(view.topRow), form::kGridColumns, view.rowsShown,
                  view.leftColumn, width, 7);
}

}  // namespace

void FormRun::fillOut() {
  const std::vector<form::AutoField>& fields = form.fields;
  if (fields.empty()) {
    std::string answer = kNoWait;
    MSGBOX(ctx.colours, answer, "", "No AutoEdit Fields", "Press any key . . .", "");
    platform::machine().getKey();
    return;
  }
  STATUSMSG(" [\x19] Move Down  [Enter]=Move Across/Down  [Alt-C]=Center  [F1]=Help  [Esc]=Quit");
  view.topRow = 1;
  view.formRow = 1;
  view.formColumn = 1;
  std::size_t f = 0;
  platform::Cursor& cursor = platform::machine().video().cursor();
  while (f < fields.size()) {
    // A page, from its first column.
    view.screenRow = 2;
    view.screenColumn = 1;
    view.leftColumn = 1;
    showPage(form, view);
    bool nextPage = false;
    while (f < fields.size() && !nextPage) {
      const form::AutoField& field = fields[f];
      if (field.line - view.topRow + 1 > view.rowsShown ||
          field.line - view.topRow >= kPageRows) {
        nextPage = true;
        break;
      }
      if (view.topRow - field.line >= 2) {
        ++f;  // passed over by the paging: never shown, so not filled out
        continue;
      }
      const int left = form::fieldViewLeft(field, view.leftColumn);
      if (left != view.leftColumn) {
        view.leftColumn = left;
        showPage(form, view);
      }
      view.formRow = field.line;
      view.formColumn = field.column;
      view.screenRow = field.line - view.topRow + 2;
      view.screenColumn = field.column - view.leftColumn + 1;
      form::clearFieldMarkers(form.text, field);
      std::string value = form::fieldText(form.text, field);
      std::uint8_t ended = 0;
      for (;;) {
        cursor.row = view.screenRow;
        cursor.col = view.screenColumn;
        cursor.visible = true;
        const minput::FieldResult typed = minput::editField(
            {.value = value,
             .allowed = field.numeric ? listNumericTypingSet() : form::textTypingSet(),
             .exitKeys = fieldExitKeys(),
             .length = field.width(),
             .colour = kMessageAttr});
        value = typed.value;
        screen::PAINTBOX(view.screenRow, 1, view.screenRow, platform::kScreenCols, 7);
        if (typed.exitedBy(sc::kF1)) {
          prtline::KEYHELP();
          continue;
        }
        if (typed.exitedBy(sc::altLetter('C'))) {
          value = form::centredText(value, field.width());
          continue;
        }
        ended = typed.exitKey;
        if (typed.escaped()) return;  // the field keeps the blanks it was cleared to
        break;
      }
      form::fillField(form.text, field, value);
      f = ended == sc::kDown || ended == sc::kPgDn
              ? form::fieldBelow(fields, f)
              : f + 1;
    }
    if (!nextPage) break;
    // The next page, as PgDn turns it; a last page that does not move ends the paging at
    // the field it could not show.
    const int top = view.topRow + kPageDownReach < form.lines
                        ? view.topRow + kPageRows
                        : std::max(1, form.lines - view.rowsShown + 1);
    if (top == view.topRow) ++f;
    view.topRow = top;
  }
}

void FormRun::recalculate() {
  // One beep for each result area starred, as in the designer.
  const auto starred = form::recalculate(form.text, form.lines, form.formulas);
  for (std::size_t i = 0; i < starred.size(); ++i) platform::machine().beep();
}

}  // namespace tav
