// F3: the size menu, the own size, and creating a new blank form (also at start-up).
#include <optional>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

namespace {

constexpr int kFieldAttr = 15;

// One unmasked field at (row, col); false after Esc.
bool readField(int row, int col, std::string& value, const std::string& allowedChars, int length) {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = row;
  cursor.col = col;
  const minput::FieldResult typed = minput::editField(
      {.value = value, .allowed = allowedChars, .length = length, .colour = kFieldAttr});
  value = typed.value;
  return !typed.escaped();
}

// The number typed into a digits-only field (blanks left out); 0 for none.
int fieldNumber(const std::string& value) {
  int n = 0;
  for (const char c : value) {
    if (c >= '0' && c <= '9') n = n * 10 + (c - '0');
    if (n > 100000) break;  // far beyond every limit asked for
  }
  return n;
}

// Asks at (row, col) until the number lies in 1..maximum; nothing after Esc.
std::optional<int> readNumber(int row, int col, int maximum) {
  for (;;) {
    std::string value;
    if (!readField(row, col, value, "1234567890", 3)) return std::nullopt;
    const int n = fieldNumber(value);
    if (n >= 1 && n <= maximum) return n;
  }
}

}  // namespace

void Designer::newForm() {
  screen::FILLBOX(2, 1, 25, 80, form::kPlainAttr, ' ');
  screen::WRITEAT(24, 1, colours.normal(),
                  " Portrait:  1) 8.5 x 11    (80x60)   2) 8.5 x 14  (80x80)   3) 15 x 11 (132x60)");
  screen::WRITEAT(25, 1, colours.normal(),
                  "Landscape:  4) 11 x 8.5   (106x48)   5) 14 x 8.5 (136x48)   6) Select own size ");
  doc.sizeChoice = 1;
  for (;;) {
    showMessageBox(colours, "Choose a form size (Default: 8.5 x 11)",
                   "Press 1, 2, 3, 4, 5 or 6  --> ", kCancelHint);
    const platform::Cursor at = platform::machine().video().cursor();
    std::string value = "1";
    if (!readField(at.row, at.col, value, "123456", 1)) {
      doc.sizeChoice = 1;
      return;
    }
    const int choice = value.size() == 1 ? value[0] - '0' : 0;
    if (const std::optional<form::FormSize> size = form::offeredFormSize(choice)) {
      doc.sizeChoice = choice;
      createForm(*size);
      return;
    }
    if (choice == form::kOwnSizeChoice) {
      showMessageBox(colours, "Enter the number of Columns & Lines", "", kCancelHint);
      screen::WRITEAT(13, 22, colours.normal(), "# Lines   (maximum = 100) -->    ");
      screen::WRITEAT(11, 22, colours.normal(), "# Columns (maximum = 200) --> ");
      const std::optional<int> columns = readNumber(11, 52, form::kMaxColumns);
      if (!columns) return;
      const std::optional<int> lines = readNumber(13, 52, form::kMaxLines);
      if (!lines) return;
      doc.sizeChoice = form::kOwnSizeChoice;
      createForm(form::FormSize{*lines, *columns});
      return;
    }
    // Anything else (the field emptied): the menu is asked again.
  }
}

void Designer::createForm(const form::FormSize& size) {
  doc.name.clear();
  doc.lines = size.lines;
  doc.columns = size.columns;
  view = FormView::start(size.lines);
  doc.text.clear();
  doc.undo.clear();
  // The undo of a new form has nothing to go back to: a size remembered from the old form
  // would give the blank form the old form's size.
  doc.undoSize.reset();
  clearFormulas();
  clearFields();
  doc.modified = false;
  doc.filledOut = false;
}

}  // namespace teb
