// Alt-I and Alt-D: inserting and deleting a row or a column at the cursor; Alt-U: the
// one-level undo. The edit loop has taken the undo copy and remembered the size before Alt-I
// and Alt-D run, so Alt-U can give back the lines and columns as well as the text.
#include <algorithm>
#include <optional>
#include <string>

#include "lib/minput/minput.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr int kAnswerAttr = 15;

// The message box's question; 'R', 'C', or nothing after Esc.
std::optional<char> askRowOrColumn(const form::DisplayColours& colours, const std::string& what) {
  showMessageBox(colours, what + " what:  Row or Column?", "Press: [R]ow or [C]olumn --> ",
                 kCancelHint);
  return minput::askOneOfOrEsc("RC", kAnswerAttr);
}

void beep() { platform::machine().beep(); }

// After the form lost lines or columns: the cursor back on the form, its screen position
// following it, and the view holding the cursor.
void keepCursorOnForm(FormView& v, const FormExtent& form) {
  v.line = std::min(v.line, form.lines);
  v.screenRow = v.line - v.topLine + 2;
  if (v.screenRow < 2) {
    v.topLine = v.line;
    v.screenRow = 2;
  } else if (v.screenRow > v.page + 1) {
    v.topLine = v.line - v.page + 1;
    v.screenRow = v.page + 1;
  }
  v.column = std::min(v.column, form.columns);
  v.leftColumn = std::min({v.leftColumn, v.column, std::max(1, form.columns - kViewColumns + 1)});
  v.screenColumn = v.column - v.leftColumn + 1;
}

}  // namespace

void Designer::insertRowOrColumn() {
  const auto what = askRowOrColumn(colours, "Insert");
  if (!what) return;
  if (*what == 'R') {
    if (doc.lines >= form::kMaxLines) return beep();
    doc.undo.copyLines(doc.text, doc.lines);  // the form as it was before the insertion
    ++doc.lines;
    for (int line = doc.lines; line > view.line; --line) {
      doc.text.assignRow(line, doc.text.row(line - 1));
    }
    doc.text.assignRow(view.line, "");
    // The fields are found again from scratch by the next fill-out.
    clearFields();
    if (view.page < kPageRows) ++view.page;
    return;
  }
  if (doc.columns >= form::kMaxColumns) return beep();
  for (int line = 1; line <= doc.lines; ++line) doc.text.insertBlank(line, view.column);
  ++doc.columns;
}

void Designer::deleteRowOrColumn() {
  const auto what = askRowOrColumn(colours, "Delete");
  if (!what) return;
  if (*what == 'R') {
    if (doc.lines <= 1) return beep();
    doc.text.assignRow(doc.lines + 1, "");
    for (int line = view.line; line <= doc.lines; ++line) {
      doc.text.assignRow(line, doc.text.row(line + 1));
    }
    if (view.line == doc.lines) {
      --view.line;
      if (view.screenRow > 2) {
        --view.screenRow;
      } else {
        --view.topLine;
      }
    }
    --doc.lines;
    view.page = std::min(view.page, doc.lines);
    return;
  }
  if (doc.columns <= 1) return beep();
  for (int line = 1; line <= doc.lines; ++line) {
    if (view.column == doc.columns) {
      doc.text.setCell(line, view.column, ' ');
    } else {
      doc.text.deleteCell(line, view.column);
    }
  }
  --doc.columns;
  keepCursorOnForm(view, doc.extent());
}

void Designer::undo() {
  if (doc.undoSize) {
    doc.lines = doc.undoSize->lines;
    doc.columns = doc.undoSize->columns;
    doc.undoSize.reset();
  }
  view.page = pageHeightFor(doc.lines);
  doc.text.copyLines(doc.undo, doc.lines);
  if (doc.lines - view.topLine + 1 < view.page && view.topLine > 1) --view.topLine;
  keepCursorOnForm(view, doc.extent());
}

}  // namespace teb
