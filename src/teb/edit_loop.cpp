// The edit loop: redraw the form view and the status lines, read one command key, take the
// undo copy or offer to save when the key asks for it, carry the command out, again.
#include <algorithm>

#include "lib/minput/minput.h"
#include "lib/screen/screen.h"
#include "platform/machine.h"
#include "teb/command_keys.h"
#include "teb/designer.h"
#include "teb/message_box.h"

namespace teb {

void Designer::editLoop() {
  for (;;) {
    redraw();
    key = readCommandKey();
    const CommandEntry* entry = findCommand(key);
    if (entry == nullptr) continue;
    if (entry->rule == KeyRule::SavesUndo || entry->rule == KeyRule::SavesUndoAndSize) {
      saveUndoCopy(entry->rule == KeyRule::SavesUndoAndSize);
    }
    if (entry->rule == KeyRule::OffersSave) offerToSave();
    (this->*entry->command)();
  }
}

void Designer::redraw() {
  platform::Video& video = platform::machine().video();
  view.topLine = std::max(1, view.topLine);
  view.leftColumn = std::max(1, view.leftColumn);
  video.cursor().visible = false;
  video.cursor().row = 2;
  video.cursor().col = 1;
  const auto rows = doc.text.rowsFrom(view.topLine);
  if (!view.shown.unchanged(rows, view.topLine, view.leftColumn, view.page, colours.normal(),
                            video)) {
    screen::SHOWBLK(rows, form::kGridColumns, view.page, view.leftColumn, kViewColumns,
                    colours.normal());
    view.shown.note(rows, view.topLine, view.leftColumn, view.page, colours.normal(), video);
  }
  if (view.page < kPageRows) {
    screen::FILLBOX(view.page + 2, 1, kPageRows + 1, kViewColumns, form::kPlainAttr, ' ');
  }
  keepInside(view, doc.extent());
  showStatusLines();
  walkAboutChar = 0;
}

CommandKey Designer::readCommandKey() {
  platform::Cursor& cursor = platform::machine().video().cursor();
  cursor.row = view.screenRow;
  cursor.col = view.screenColumn;
  cursor.visible = true;
  std::string answer;
  std::string exitKeys = commandExitKeys();
  int colour = colours.reverse();
  minput::ASKKEY(answer, "Q", exitKeys, colour);
  // The one character the loop takes is Q (made a capital), and it counts as Esc.
  if (exitKeys.empty()) return kEscKey;
  return static_cast<CommandKey>(exitKeys[0]);
}

void Designer::saveUndoCopy(bool keepSize) {
  doc.undo.copyLines(doc.text, doc.lines);
  doc.modified = true;
  if (keepSize) {
    doc.undoSize = doc.size();
  } else {
    doc.undoSize.reset();
  }
}

void Designer::offerToSave() {
  if (!doc.modified || doc.filledOut) return;
  // Whatever the save does (it may be cancelled), the key's own command follows.
  if (askYesNo(colours, "Form Wasn't Saved.  Want to do it now?")) saveForm();
}

void Designer::doNothing() {}

}  // namespace teb
