// The keys that change the cursor's line cell by cell without an undo copy: Ins and Del shift
// the rest of the line, the font keys put a font marker into the cursor cell.
#include "lib/form/char_classes.h"
#include "platform/key.h"
#include "teb/designer.h"

namespace teb {

namespace {
// Alt-1 ... Alt-0 give markers 1-10, Alt-F1 ... Alt-F10 markers 11-20.
int fontMarkerNumberOfKey(CommandKey key) {
  namespace sc = platform::scan;
  if (key >= sc::kAlt1 && key < sc::kAlt1 + 10) return key - sc::kAlt1 + 1;
  if (key >= sc::kAltF1 && key < sc::kAltF1 + 10) return key - sc::kAltF1 + 11;
  return 0;
}
}  // namespace

// Both act only left of the last column, so nothing is ever pushed past the form's width.
void Designer::insertBlank() {
  if (view.column >= doc.columns) return;
  doc.text.setCell(view.line, doc.columns, ' ');
  doc.text.insertBlank(view.line, view.column);
}

void Designer::deleteCharacter() {
  if (view.column >= doc.columns) return;
  doc.text.deleteCell(view.line, view.column);
}

void Designer::putFontMarker() {
  const int k = fontMarkerNumberOfKey(key);
  if (k != 0) doc.text.setCell(view.line, view.column, form::fontMarker(k));
}

}  // namespace teb
